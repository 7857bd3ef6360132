/*
 * Keeps records, installations and analytics events in one SQLite file, with a table per class and
 * a column per field. The constructor brings tables and indexes in line with the schema and fills
 * classes_, which the record methods then consult to check names, convert values and order
 * columns. Each request method takes mutex_ before it touches the connection, which is opened
 * without SQLite's own locking. Class and field names enter SQL text through the quoting helpers,
 * while field values are bound as parameters. Writes of several steps run inside a Transaction;
 * Find, Count and CheckInstallation borrow cached statements through Prepared.
 */
#include "store/SqliteRecordStore.h"

#include <sqlite3.h>

#include <chrono>
#include <stdexcept>

#include "store/SqliteStatement.h"
#include "store/StoreCrypto.h"
#include "store/StoreError.h"

namespace ew::store {

namespace {

constexpr std::size_t kIdBytes = 8;      // object and installation ids: 16 hex digits
constexpr std::size_t kTokenBytes = 32;  // installation tokens: 64 hex digits

// Wall-clock time, so it can step backwards when the system clock is set; nothing here relies on
// it for order.
std::int64_t NowMs() {
    using namespace std::chrono;
    return duration_cast<milliseconds>(system_clock::now().time_since_epoch()).count();
}

// The one place where a name becomes part of SQL text: quoted, after the strict name check.
std::string Ident(std::string_view prefix, std::string_view name) {
    if (!IsValidName(name)) throw BadRequest("bad name");
    return "\"" + std::string(prefix) + std::string(name) + "\"";
}

// The prefix keeps class tables apart from the store's own: a class called installations lives in
// r_installations.
std::string Table(const std::string& className) {
    return Ident("r_", className);
}

// Index names share one namespace across the file and ignore case. The class name's length leads,
// so "Score" + "play_name" and "Score_play" + "name" cannot meet; classes, and fields of one class,
// that differ only in case are refused before they get here.
std::string IndexName(const std::string& className, const std::string& field) {
    // For the pair above the names come out as i5_Score_play_name and i10_Score_play_name; without
    // the length both would be Score_play_name.
    if (!IsValidName(className) || !IsValidName(field)) throw BadRequest("bad name");
    return "\"i" + std::to_string(className.size()) + "_" + className + "_" + field + "\"";
}

// Length-prefixed like IndexName, with a different first letter, so no two sort indexes, and no sort
// index and field index, share a name.
std::string SortIndexName(const std::string& className, const std::vector<OrderKey>& keys) {
    if (!IsValidName(className)) throw BadRequest("bad name");
    std::string name = "\"s" + std::to_string(className.size()) + "_" + className;
    for (const OrderKey& key : keys) {
        if (!IsValidName(key.field)) throw BadRequest("bad name");
        // Each key carries its own length and direction, so class Score sorted by points
        // descending gives s5_Score_6_points_d, and the ascending index gets a different name.
        name += "_" + std::to_string(key.field.size()) + "_" + key.field + (key.descending ? "_d" : "_a");
    }
    return name + "\"";
}

// Built-in fields map to the bare columns that every class table has. Schema fields get the f_
// prefix, so one named owner becomes f_owner and cannot reach the owner column that Update checks.
std::string Column(const std::string& field) {
    switch (BuiltinFieldOf(field)) {
        case BuiltinField::ObjectId:
            return "objectId";
        case BuiltinField::CreatedAt:
            return "createdAt";
        case BuiltinField::UpdatedAt:
            return "updatedAt";
        case BuiltinField::None:
            break;
    }
    return Ident("f_", field);
}

const char* SqlType(FieldType type) {
    switch (type) {
        case FieldType::Double:
            return "REAL";
        case FieldType::String:
            return "TEXT";
        // Int, Bool and Date all share INTEGER, as a number, 0 or 1, and milliseconds. The column
        // alone can't tell them apart; the type text in store_fields does.
        default:
            return "INTEGER";
    }
}

const char* SqlOp(CompareOp op) {
    switch (op) {
        case CompareOp::Equal:
            return "=";
        case CompareOp::Greater:
            return ">";
        case CompareOp::GreaterOrEqual:
            return ">=";
        case CompareOp::Less:
            return "<";
        case CompareOp::LessOrEqual:
            return "<=";
    }
    return "=";
}

// Parameter indexes count from 1, while the result columns in ReadValue count from 0. The two
// functions must agree on how each type is stored.
void BindValue(SqliteStatement& statement, int index, const FieldValue& value) {
    switch (TypeOf(value)) {
        case FieldType::Int:
            statement.Bind(index, std::get<std::int64_t>(value));
            break;
        case FieldType::Double:
            statement.Bind(index, std::get<double>(value));
            break;
        case FieldType::Bool:
            statement.Bind(index, std::int64_t{std::get<bool>(value) ? 1 : 0});
            break;
        case FieldType::String:
            statement.Bind(index, std::string_view(std::get<std::string>(value)));
            break;
        case FieldType::Date:
            statement.Bind(index, std::get<DateValue>(value).unixMs);
            break;
    }
}

// The type comes from the schema, not from SQLite, because an INTEGER column may hold an integer,
// a boolean or a date.
FieldValue ReadValue(const SqliteStatement& statement, int column, FieldType type) {
    switch (type) {
        case FieldType::Int:
            return statement.Int(column);
        case FieldType::Double:
            return statement.Double(column);
        case FieldType::Bool:
            return statement.Int(column) != 0;
        case FieldType::String:
            return statement.Text(column);
        case FieldType::Date:
            return DateValue{statement.Int(column)};
    }
    return std::int64_t{0};
}

// A row of "SELECT objectId, createdAt, updatedAt, <every field in name order>".
Record ReadRow(const SqliteStatement& row, const std::map<std::string, FieldType>& fields) {
    Record record{row.Text(0), row.Int(1), row.Int(2), {}};
    int column = 3;
    for (const auto& [name, type] : fields) {
        // NULL means the field was never set, so it is left out of the record. The column still
        // moves on: with fields a and b and a unset, b is read from column 4.
        if (!row.IsNull(column)) record.fields.emplace_back(name, ReadValue(row, column, type));
        ++column;
    }
    return record;
}

// BEGIN IMMEDIATE ... COMMIT; rolled back when left without Commit (an exception).
class Transaction {
public:
    // IMMEDIATE takes the write lock at once, so what is read inside the transaction can't be
    // changed by another connection before the write. If BEGIN fails, the constructor throws and
    // the destructor doesn't run, so no ROLLBACK is sent for a transaction that never started.
    explicit Transaction(sqlite3* db) : db_(db) { Exec("BEGIN IMMEDIATE"); }
    Transaction(const Transaction&) = delete;
    Transaction& operator=(const Transaction&) = delete;
    ~Transaction() {
        // The result is ignored because a destructor that runs during an exception must not throw
        // another.
        if (!done_) sqlite3_exec(db_, "ROLLBACK", nullptr, nullptr, nullptr);
    }
    void Commit() {
        // done_ is set only once COMMIT has succeeded; when it fails, Exec throws and the
        // destructor still rolls back.
        Exec("COMMIT");
        done_ = true;
    }

private:
    void Exec(const char* sql) {
        if (sqlite3_exec(db_, sql, nullptr, nullptr, nullptr) != SQLITE_OK)
            throw std::runtime_error(std::string("sqlite: ") + sqlite3_errmsg(db_));
    }
    sqlite3* db_;
    bool done_ = false;
};

}  // namespace

SqliteRecordStore::SqliteRecordStore(const std::filesystem::path& file, StoreLimits limits,
                                     const StoreSchema& schema)
    : limits_(limits) {
    // Checked before the file is opened, so a schema that is refused neither creates a file nor
    // leaves a connection to close.
    CheckSchema(schema, limits_);
    if (sqlite3_open_v2(file.c_str(), &db_, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX,
                        nullptr) != SQLITE_OK) {
        // SQLite usually hands back a connection even when opening fails, and it holds the
        // message. The text has to be copied before the close; closing a null handle does nothing.
        const std::string message = db_ ? sqlite3_errmsg(db_) : "out of memory";
        sqlite3_close(db_);
        throw std::runtime_error("cannot open " + file.string() + ": " + message);
    }
    try {
        // Set first, so that the statements below already wait up to five seconds for a lock held
        // by another connection instead of failing at once.
        sqlite3_busy_timeout(db_, 5000);
        Exec("PRAGMA journal_mode=WAL");
        // A confirmed write (a record, an analytics batch) survives a power cut.
        Exec("PRAGMA synchronous=FULL");
        // Room for the indexes of a large class: inserts into them land on random pages.
        Exec("PRAGMA cache_size=-65536");
        Exec(
            "CREATE TABLE IF NOT EXISTS installations(id TEXT PRIMARY KEY, tokenHash TEXT NOT NULL,"
            " createdAt INTEGER NOT NULL)");
        // These two tables remember which classes and fields the file was built with, so that
        // MakeClass can compare them with the schema at the next start.
        Exec("CREATE TABLE IF NOT EXISTS store_classes(name TEXT PRIMARY KEY)");
        Exec(
            "CREATE TABLE IF NOT EXISTS store_fields(class TEXT NOT NULL, name TEXT NOT NULL, type TEXT NOT "
            "NULL,"
            " PRIMARY KEY(class, name))");
        // The key of installation and event id is what lets AddEvents recognise an event that is
        // sent twice.
        Exec(
            "CREATE TABLE IF NOT EXISTS analytics_events(installation TEXT NOT NULL, id TEXT NOT NULL,"
            " token TEXT NOT NULL, deviceTime INTEGER NOT NULL, receivedAt INTEGER NOT NULL,"
            " PRIMARY KEY(installation, id))");
        // Lets EventCounts group and order by token along the index instead of sorting the table.
        Exec("CREATE INDEX IF NOT EXISTS analytics_events_token ON analytics_events(token)");
        // One transaction covers all classes: SQLite rolls back table changes too, so a mismatch
        // in the third class also undoes what was made for the first two.
        Transaction transaction(db_);
        for (const ClassSchema& cls : schema) MakeClass(cls);
        transaction.Commit();
    } catch (...) {
        // The destructor doesn't run for an object whose constructor threw, so the connection is
        // closed here. The Transaction has already rolled back by then, as it went out of scope
        // with the try block.
        sqlite3_close(db_);
        throw;
    }
}

SqliteRecordStore::~SqliteRecordStore() {
    // The cached statements must go first: sqlite3_close refuses to close a connection that still
    // has prepared statements.
    statements_.clear();
    sqlite3_close(db_);
}

// Borrows a cached statement and resets it on every way out, exceptions included, so a half-read
// SELECT doesn't keep its read transaction open and the next user finds it ready to bind. It holds
// only a reference, so no second call to Prepared may be made while one is alive: that call could
// empty the cache beneath it.
class SqliteRecordStore::Reused {
public:
    explicit Reused(SqliteStatement& statement) : statement_(statement) {}
    Reused(const Reused&) = delete;
    Reused& operator=(const Reused&) = delete;
    ~Reused() { statement_.Reset(); }
    SqliteStatement* operator->() const { return &statement_; }
    SqliteStatement& operator*() const { return statement_; }

private:
    SqliteStatement& statement_;
};

SqliteRecordStore::Reused SqliteRecordStore::Prepared(const std::string& sql) {
    // Texts differ by their conditions, order keys and limit; past this many the cache starts over.
    constexpr std::size_t kMaxStatements = 256;
    auto it = statements_.find(sql);
    if (it == statements_.end()) {
        // Drops the whole cache rather than the oldest entry; the cost is only that texts still in
        // use are prepared again.
        if (statements_.size() >= kMaxStatements) statements_.clear();
        // Held by pointer, so a statement stays at its address however the cache arranges its
        // entries.
        it = statements_.emplace(sql, std::make_unique<SqliteStatement>(db_, sql)).first;
    }
    return Reused(*it->second);
}

void SqliteRecordStore::Exec(const char* sql) {
    char* message = nullptr;
    if (sqlite3_exec(db_, sql, nullptr, nullptr, &message) != SQLITE_OK) {
        // The message belongs to SQLite's allocator, so it is copied and freed before the throw.
        const std::string text = message ? message : "error";
        sqlite3_free(message);
        throw std::runtime_error("sqlite: " + text);
    }
}

Installation SqliteRecordStore::RegisterInstallation() {
    std::lock_guard lock(mutex_);
    Installation installation{RandomHex(kIdBytes), RandomHex(kTokenBytes)};
    SqliteStatement insert(db_, "INSERT INTO installations(id, tokenHash, createdAt) VALUES(?1, ?2, ?3)");
    insert.Bind(1, std::string_view(installation.id));
    insert.Bind(2, std::string_view(Sha256Hex(installation.token)));
    insert.Bind(3, NowMs());
    insert.Run();
    return installation;
}

bool SqliteRecordStore::CheckInstallation(const std::string& id, const std::string& token) {
    // Ids that exist, with their token hashes: every request asks, and the answer never changes.
    constexpr std::size_t kMaxKnownInstallations = 65536;
    // Hashed before the lock is taken, so that this work doesn't hold up other requests.
    const std::string hash = Sha256Hex(token);
    std::lock_guard lock(mutex_);
    auto known = knownInstallations_.find(id);
    if (known == knownInstallations_.end()) {
        const Reused select = Prepared("SELECT tokenHash FROM installations WHERE id = ?1");
        select->Bind(1, std::string_view(id));
        // An unknown id isn't remembered, so the cache can't go on denying an id that is
        // registered later.
        if (!select->Step()) return false;
        // Emptying the cache is harmless: an id dropped from it is read from the table the next
        // time it asks.
        if (knownInstallations_.size() >= kMaxKnownInstallations) knownInstallations_.clear();
        known = knownInstallations_.emplace(id, select->Text(0)).first;
    }
    // A cached id alone proves nothing; the token's hash is compared on every call.
    return SameSecret(known->second, hash);
}

// Brings one class in the file up to the schema and can be repeated: with an unchanged schema it
// alters nothing. It only adds. A column whose field has left the schema stays in the table but is
// missing from classes_, so reads and writes no longer see it. It runs inside the constructor's
// transaction, which undoes its changes if it throws.
void SqliteRecordStore::MakeClass(const ClassSchema& cls) {
    // A stored name that differs only in case would be the same table to SQLite.
    SqliteStatement clash(db_,
                          "SELECT name FROM store_classes WHERE name = ?1 COLLATE NOCASE AND name != ?1");
    clash.Bind(1, std::string_view(cls.name));
    if (clash.Step())
        throw std::runtime_error("schema: class '" + cls.name + "' differs only in case from the stored '" +
                                 clash.Text(0) + "'");
    // Created without field columns; the loop below adds them one by one, so a new class and an
    // extended one take the same path.
    Exec(("CREATE TABLE IF NOT EXISTS " + Table(cls.name) +
          "(objectId TEXT PRIMARY KEY, owner TEXT NOT NULL, createdAt INTEGER NOT NULL, updatedAt INTEGER "
          "NOT NULL)")
             .c_str());
    SqliteStatement addClass(db_, "INSERT OR IGNORE INTO store_classes(name) VALUES(?1)");
    addClass.Bind(1, std::string_view(cls.name));
    addClass.Run();
    Schema& schema = classes_[cls.name];
    for (const auto& [field, type] : cls.fields) {
        // The lookup ignores case as SQLite does for column names: with points stored, a schema
        // field Points is found here and refused with a clear message, where ADD COLUMN would fail
        // on a duplicate.
        SqliteStatement stored(
            db_, "SELECT name, type FROM store_fields WHERE class = ?1 AND name = ?2 COLLATE NOCASE");
        stored.Bind(1, std::string_view(cls.name));
        stored.Bind(2, std::string_view(field));
        if (stored.Step()) {
            if (stored.Text(0) != field)
                throw std::runtime_error("schema: field '" + field + "' of class '" + cls.name +
                                         "' differs only in case from the stored '" + stored.Text(0) + "'");
            // Compares the type names, as the column types would let a change from int to date
            // through: both are INTEGER.
            if (stored.Text(1) != TypeName(type))
                throw std::runtime_error("schema: field '" + field + "' of class '" + cls.name +
                                         "' is stored as " + stored.Text(1) + ", the schema says " +
                                         TypeName(type));
        } else {
            // Rows that already exist get NULL in the new column, which ReadRow treats as a field
            // that isn't set.
            Exec(("ALTER TABLE " + Table(cls.name) + " ADD COLUMN " + Column(field) + " " + SqlType(type))
                     .c_str());
            SqliteStatement insert(db_, "INSERT INTO store_fields(class, name, type) VALUES(?1, ?2, ?3)");
            insert.Bind(1, std::string_view(cls.name));
            insert.Bind(2, std::string_view(field));
            insert.Bind(3, std::string_view(TypeName(type)));
            insert.Run();
        }
        // IF NOT EXISTS goes by the name alone, so the name has to determine what the index
        // covers.
        Exec(("CREATE INDEX IF NOT EXISTS " + IndexName(cls.name, field) + " ON " + Table(cls.name) + "(" +
              Column(field) + ")")
                 .c_str());
        schema.fields.emplace(field, type);
    }
    // Each sort index repeats the order Find asks for. Sorting by points descending gives
    // (f_points DESC, objectId ASC), the same as Find's ORDER BY with its closing objectId, so
    // rows can be read in index order without a sort.
    for (const std::vector<OrderKey>& keys : cls.sortIndexes) {
        std::string columns;
        bool endsInObjectId = false;
        for (const OrderKey& key : keys) {
            columns +=
                (columns.empty() ? "" : ", ") + Column(key.field) + (key.descending ? " DESC" : " ASC");
            endsInObjectId = BuiltinFieldOf(key.field) == BuiltinField::ObjectId;
            if (endsInObjectId) break;  // unique: later keys never decide
        }
        if (!endsInObjectId) columns += ", objectId ASC";
        Exec(("CREATE INDEX IF NOT EXISTS " + SortIndexName(cls.name, keys) + " ON " + Table(cls.name) + "(" +
              columns + ")")
                 .c_str());
    }
}

// Returns null for a class outside the schema. Reads take that as an empty class, while writes go
// through WritableSchema and get a 404.
const SqliteRecordStore::Schema* SqliteRecordStore::FindSchema(const std::string& className) const {
    const auto it = classes_.find(className);
    return it == classes_.end() ? nullptr : &it->second;
}

const SqliteRecordStore::Schema& SqliteRecordStore::WritableSchema(const std::string& className) const {
    const Schema* schema = FindSchema(className);
    if (!schema) throw StoreError(404, "class '" + className + "' is not in the server's schema");
    return *schema;
}

// Checks and converts every field before any SQL is built from the write. Callers use the returned
// list both for the column names and for the bound values, which keeps the two in step.
std::vector<std::pair<std::string, FieldValue>> SqliteRecordStore::TypedWrite(const std::string& className,
                                                                              const RecordWrite& write,
                                                                              const Schema& schema) const {
    std::vector<std::pair<std::string, FieldValue>> typed;
    for (const auto& [name, value] : write.fields) {
        const auto known = schema.fields.find(name);
        if (known == schema.fields.end())
            throw BadRequest("field '" + name + "' is not in the server's schema of class '" + className +
                             "'");
        typed.emplace_back(name, CoerceTo(value, known->second, name));
    }
    return typed;
}

std::vector<Record> SqliteRecordStore::CreateMany(const std::string& className,
                                                  const std::vector<RecordWrite>& writes,
                                                  const std::string& installationId) {
    CheckClassName(className);
    std::lock_guard lock(mutex_);
    const Schema& schema = WritableSchema(className);
    // Covers the whole batch: a bad field in the third write throws and takes the first two
    // inserts back with it.
    Transaction transaction(db_);
    std::vector<Record> created;
    created.reserve(writes.size());
    // Taken once, so all records of a batch carry the same time.
    const std::int64_t now = NowMs();
    for (const auto& write : writes) {
        Record record{RandomHex(kIdBytes), now, now, TypedWrite(className, write, schema)};
        std::string sql = "INSERT INTO " + Table(className) + "(objectId, owner, createdAt, updatedAt";
        // ?3 stands twice, so a single bind fills both createdAt and updatedAt. With two fields
        // the list becomes ?1, ?2, ?3, ?3, ?4, ?5.
        std::string values = "?1, ?2, ?3, ?3";
        int index = 4;
        for (const auto& [name, value] : record.fields) {
            sql += ", " + Column(name);
            values += ", ?" + std::to_string(index++);
        }
        // Prepared anew for each record, since each write may set different fields. Columns not
        // named here stay NULL.
        SqliteStatement insert(db_, sql + ") VALUES(" + values + ")");
        insert.Bind(1, std::string_view(record.objectId));
        insert.Bind(2, std::string_view(installationId));
        insert.Bind(3, now);
        // Starts again at 4 and walks the fields in the same order as the loop that numbered the
        // placeholders.
        index = 4;
        for (const auto& field : record.fields) BindValue(insert, index++, field.second);
        insert.Run();
        created.push_back(std::move(record));
    }
    transaction.Commit();
    return created;
}

Record SqliteRecordStore::Update(const std::string& className, const std::string& objectId,
                                 const RecordWrite& write, const std::string& installationId) {
    CheckClassName(className);
    CheckObjectId(objectId);
    std::lock_guard lock(mutex_);
    const Schema& schema = WritableSchema(className);
    // Begun before the owner check, so the record can't be changed or removed by another
    // connection between the check and the update.
    Transaction transaction(db_);
    {
        SqliteStatement owner(db_, "SELECT owner FROM " + Table(className) + " WHERE objectId = ?1");
        owner.Bind(1, std::string_view(objectId));
        if (!owner.Step()) throw StoreError(404, "no record " + objectId + " in class '" + className + "'");
        if (!SameSecret(owner.Text(0), installationId))
            throw StoreError(403, "record " + objectId + " belongs to another installation");
    }
    const auto fields = TypedWrite(className, write, schema);
    // updatedAt is always set, so a write without fields still makes valid SQL and only moves the
    // time. ?1 is the time and ?2 the object id, which is why fields start at 3. Fields not in the
    // write keep their values.
    std::string sql = "UPDATE " + Table(className) + " SET updatedAt = ?1";
    int index = 3;
    for (const auto& [name, value] : fields) sql += ", " + Column(name) + " = ?" + std::to_string(index++);
    SqliteStatement update(db_, sql + " WHERE objectId = ?2");
    update.Bind(1, NowMs());
    update.Bind(2, std::string_view(objectId));
    index = 3;
    for (const auto& field : fields) BindValue(update, index++, field.second);
    update.Run();
    // Read back before the commit, so the result holds the untouched fields too and, if reading
    // fails, the update is rolled back.
    Record record = ReadRecord(className, objectId, schema);
    transaction.Commit();
    return record;
}

// Appends the conditions to sql and their values to binds, which must come in empty, as its size
// decides between WHERE and AND and numbers the parameters. Conditions on points and player give "
// WHERE f_points >= ?1 AND f_player = ?2". False means that nothing can match; sql may then be
// half built, and the callers drop it.
bool SqliteRecordStore::WhereClause(const FindQuery& query, const Schema& schema, std::string& sql,
                                    std::vector<FieldValue>& binds) const {
    for (const auto& condition : query.where) {
        FieldValue value = condition.value;
        // Schema fields are converted to the column's type, or refused with a 400; built-in fields
        // have no schema entry and are bound as given.
        if (BuiltinFieldOf(condition.field) == BuiltinField::None) {
            const auto known = schema.fields.find(condition.field);
            if (known == schema.fields.end()) return false;
            value = CoerceTo(value, known->second, condition.field);
        }
        sql += binds.empty() ? " WHERE " : " AND ";
        // A row whose field is unset never matches, whichever operator is used, because comparing
        // NULL in SQL is never true.
        sql += Column(condition.field) + " " + SqlOp(condition.op) + " ?" + std::to_string(binds.size() + 1);
        binds.push_back(std::move(value));
    }
    return true;
}

// Counts every match: the order and limit of the query play no part.
std::int64_t SqliteRecordStore::Count(const std::string& className, const FindQuery& query) {
    CheckClassName(className);
    std::lock_guard lock(mutex_);
    const Schema* found = FindSchema(className);
    if (!found) return 0;
    const Schema& schema = *found;
    std::string sql = "SELECT COUNT(*) FROM " + Table(className);
    std::vector<FieldValue> binds;
    if (!WhereClause(query, schema, sql, binds)) return 0;
    const Reused count = Prepared(sql);
    for (std::size_t i = 0; i < binds.size(); ++i) BindValue(*count, static_cast<int>(i + 1), binds[i]);
    // COUNT without GROUP BY yields exactly one row, even for an empty table, so there is no case
    // without a row to handle.
    count->Step();
    return count->Int(0);
}

std::vector<Record> SqliteRecordStore::Find(const std::string& className, const FindQuery& query) {
    CheckClassName(className);
    std::lock_guard lock(mutex_);
    std::vector<Record> records;
    const Schema* found = FindSchema(className);
    if (!found) return records;
    const Schema& schema = *found;
    std::string sql = "SELECT objectId, createdAt, updatedAt";
    // The columns must follow the order of schema.fields, since ReadRow walks the same map and
    // finds values by position alone.
    for (const auto& field : schema.fields) sql += ", " + Column(field.first);
    sql += " FROM " + Table(className);
    std::vector<FieldValue> binds;
    if (!WhereClause(query, schema, sql, binds)) return records;
    std::string order;
    for (const auto& key : query.order) {
        // Skipped keys leave order empty, so ORDER BY is written before the first key that is
        // kept, wherever it stands in the query.
        if (BuiltinFieldOf(key.field) == BuiltinField::None && !schema.fields.count(key.field)) continue;
        order +=
            (order.empty() ? " ORDER BY " : ", ") + Column(key.field) + (key.descending ? " DESC" : " ASC");
    }
    // Equal keys come back in a fixed order, so paging through results repeats.
    sql += order + (order.empty() ? " ORDER BY " : ", ") + "objectId ASC";
    // Zero or less selects the default, and larger requests are cut to the maximum: with a maximum
    // of 100, asking for 500 gives 100.
    const int limit =
        query.limit > 0 ? std::min(query.limit, limits_.maxFindLimit) : limits_.defaultFindLimit;
    // The limit is part of the text, so queries that differ only in their limit take separate
    // places in the statement cache.
    sql += " LIMIT " + std::to_string(limit);
    const Reused select = Prepared(sql);
    for (std::size_t i = 0; i < binds.size(); ++i) BindValue(*select, static_cast<int>(i + 1), binds[i]);
    while (select->Step()) records.push_back(ReadRow(*select, schema.fields));
    return records;
}

// Takes no lock and starts no transaction: Update calls it while holding both, and so sees its own
// change before the commit.
Record SqliteRecordStore::ReadRecord(const std::string& className, const std::string& objectId,
                                     const Schema& schema) {
    std::string sql = "SELECT objectId, createdAt, updatedAt";
    for (const auto& field : schema.fields) sql += ", " + Column(field.first);
    SqliteStatement select(db_, sql + " FROM " + Table(className) + " WHERE objectId = ?1");
    select.Bind(1, std::string_view(objectId));
    if (!select.Step()) throw StoreError(404, "no record " + objectId);
    return ReadRow(select, schema.fields);
}

int SqliteRecordStore::AddEvents(const std::string& installationId,
                                 const std::vector<AnalyticsEvent>& events) {
    std::lock_guard lock(mutex_);
    Transaction transaction(db_);
    SqliteStatement insert(
        db_,
        "INSERT OR IGNORE INTO analytics_events(installation, id, token, deviceTime, receivedAt)"
        " VALUES(?1, ?2, ?3, ?4, ?5)");
    // One arrival time for the whole batch; each event's own time is kept in deviceTime.
    const std::int64_t now = NowMs();
    int added = 0;
    for (const auto& event : events) {
        // SQLite refuses new values on a statement that has run and hasn't been reset; on the
        // first pass this changes nothing.
        insert.Reset();
        insert.Bind(1, std::string_view(installationId));
        insert.Bind(2, std::string_view(event.id));
        insert.Bind(3, std::string_view(event.token));
        insert.Bind(4, event.deviceTimeMs);
        insert.Bind(5, now);
        insert.Run();
        // The count is 1 for a stored event and 0 for an ignored one, so three events of which one
        // was sent before add 2. A repeat within the batch is caught the same way.
        added += sqlite3_changes(db_);
    }
    transaction.Commit();
    return added;
}

std::vector<std::pair<std::string, std::int64_t>> SqliteRecordStore::EventCounts() {
    std::lock_guard lock(mutex_);
    // Grouping starts from the events, so a token without any doesn't appear, and an empty table
    // gives an empty list.
    SqliteStatement select(db_, "SELECT token, COUNT(*) FROM analytics_events GROUP BY token ORDER BY token");
    std::vector<std::pair<std::string, std::int64_t>> counts;
    while (select.Step()) counts.emplace_back(select.Text(0), select.Int(1));
    return counts;
}

}  // namespace ew::store
