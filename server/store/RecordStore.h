#pragma once
// Where the records, installations and analytics events live. The server talks to storage only
// through this interface; SqliteRecordStore is the one built in. Every method either does all it
// was asked or nothing (a StoreError says why).
#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "store/StoreRequest.h"

namespace ew::store {

struct Record {
    std::string objectId;
    std::int64_t createdMs = 0;
    std::int64_t updatedMs = 0;
    std::vector<std::pair<std::string, FieldValue>> fields;  // the fields that are set, by name
};

struct Installation {
    std::string id;
    std::string token;  // given out once; the store keeps only its hash
};

class RecordStore {
public:
    virtual ~RecordStore() = default;

    virtual Installation RegisterInstallation() = 0;
    virtual bool CheckInstallation(const std::string& id, const std::string& token) = 0;

    // New records owned by the installation, in one transaction. The class and every field must be
    // in the server's schema (404 for a class, 400 for a field) and values of the field's type.
    virtual std::vector<Record> CreateMany(const std::string& className,
                                           const std::vector<RecordWrite>& writes,
                                           const std::string& installationId) = 0;
    // 404 for an unknown record, 403 when another installation created it.
    virtual Record Update(const std::string& className, const std::string& objectId, const RecordWrite& write,
                          const std::string& installationId) = 0;
    // A condition on a field the class does not have matches nothing; ordering by one is ignored.
    virtual std::int64_t Count(const std::string& className, const FindQuery& query) = 0;
    virtual std::vector<Record> Find(const std::string& className, const FindQuery& query) = 0;

    // Stores the events not stored before (by installation and event id); returns how many were new.
    virtual int AddEvents(const std::string& installationId, const std::vector<AnalyticsEvent>& events) = 0;
    // Every token with the number of its events, by token.
    virtual std::vector<std::pair<std::string, std::int64_t>> EventCounts() = 0;

    Record Create(const std::string& className, const RecordWrite& write, const std::string& installationId) {
        return CreateMany(className, {write}, installationId).front();
    }
};

}  // namespace ew::store
