#pragma once
// The record store in one SQLite file. Each class of the schema is a table "r_<Class>" whose fields
// are columns "f_<field>" with one index each; the types of the fields are kept in store_fields.
// The schema's classes and fields are made at start, in one transaction, and no request adds any.
// Names reach the SQL text only after IsValidName; every value is a bound parameter. One
// connection, used by one request at a time.
#include <filesystem>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <unordered_map>

#include "store/RecordStore.h"
#include "store/SqliteStatement.h"
#include "store/StoreSchema.h"

struct sqlite3;

namespace ew::store {

class SqliteRecordStore : public RecordStore {
public:
    // Opens the file, making it and the schema's tables and columns when missing; throws
    // std::runtime_error, also when a stored field has another type than the schema gives it.
    SqliteRecordStore(const std::filesystem::path& file, StoreLimits limits,
                      const StoreSchema& schema = DefaultSchema());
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
        std::map<std::string, FieldType> fields;
    };

    // A statement of this text, prepared once and kept (a few hundred texts at most), reset with
    // its bindings cleared when the returned handle goes: a read left on a row would hold the
    // file's snapshot.
    class Reused;
    Reused Prepared(const std::string& sql);

    void Exec(const char* sql);
    // Makes the class's table, columns and indexes that are missing; inside a transaction.
    void MakeClass(const ClassSchema& cls);
    // The class as the schema declares it; nullptr (FindSchema) or 404 (WritableSchema) when not.
    const Schema* FindSchema(const std::string& className) const;
    const Schema& WritableSchema(const std::string& className) const;
    // The write's values as the class's fields hold them; 400 for a field the schema lacks.
    std::vector<std::pair<std::string, FieldValue>> TypedWrite(const std::string& className,
                                                               const RecordWrite& write,
                                                               const Schema& schema) const;
    // " WHERE ..." for the query's conditions with their values in binds; false when a condition
    // names a field the class does not have (nothing matches).
    bool WhereClause(const FindQuery& query, const Schema& schema, std::string& sql,
                     std::vector<FieldValue>& binds) const;
    Record ReadRecord(const std::string& className, const std::string& objectId, const Schema& schema);

    std::mutex mutex_;
    sqlite3* db_ = nullptr;
    StoreLimits limits_;
    std::map<std::string, Schema> classes_;  // fixed after the constructor
    std::unordered_map<std::string, std::unique_ptr<SqliteStatement>> statements_;
    std::unordered_map<std::string, std::string> knownInstallations_;  // id -> token hash, as stored
};

}  // namespace ew::store
