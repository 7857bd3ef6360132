#pragma once
// The record store in one SQLite file. Each class of records is a table "r_<Class>" whose fields are
// columns "f_<field>" with one index each; the types of the fields are kept in store_fields. Names
// reach the SQL text only after IsValidName; every value is a bound parameter. One connection,
// used by one request at a time.
#include <filesystem>
#include <map>
#include <mutex>

#include "store/RecordStore.h"

struct sqlite3;

namespace ew::store {

class SqliteRecordStore : public RecordStore {
public:
    // Opens the file, making it and its tables when missing; throws std::runtime_error.
    SqliteRecordStore(const std::filesystem::path& file, StoreLimits limits);
    SqliteRecordStore(const SqliteRecordStore&) = delete;
    SqliteRecordStore& operator=(const SqliteRecordStore&) = delete;
    ~SqliteRecordStore() override;

    Installation RegisterInstallation() override;
    bool CheckInstallation(const std::string& id, const std::string& token) override;
    std::vector<Record> CreateMany(const std::string& className, const std::vector<RecordWrite>& writes,
                                   const std::string& installationId) override;
    Record Update(const std::string& className, const std::string& objectId, const RecordWrite& write,
                  const std::string& installationId) override;
    std::int64_t Count(const std::string& className, const FindQuery& query) override;
    std::vector<Record> Find(const std::string& className, const FindQuery& query) override;
    int AddEvents(const std::string& installationId, const std::vector<AnalyticsEvent>& events) override;
    std::vector<std::pair<std::string, std::int64_t>> EventCounts() override;

private:
    struct Schema {
        bool exists = false;
        std::map<std::string, FieldType> fields;
    };

    void Exec(const char* sql);
    Schema LoadSchema(const std::string& className);
    // Makes the class's table or the field's column (with its index) when missing; inside a transaction.
    void AddClass(const std::string& className, Schema& schema);
    void AddField(const std::string& className, const std::string& field, FieldType type, Schema& schema);
    // The write's values as the class's fields hold them, adding the fields seen for the first time.
    std::vector<std::pair<std::string, FieldValue>> TypedWrite(const std::string& className,
                                                               const RecordWrite& write, Schema& schema);
    // " WHERE ..." for the query's conditions with their values in binds; false when a condition
    // names a field the class does not have (nothing matches).
    bool WhereClause(const FindQuery& query, const Schema& schema, std::string& sql,
                     std::vector<FieldValue>& binds) const;
    Record ReadRecord(const std::string& className, const std::string& objectId, const Schema& schema);

    std::mutex mutex_;
    sqlite3* db_ = nullptr;
    StoreLimits limits_;
};

}  // namespace ew::store
