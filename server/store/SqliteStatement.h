#pragma once
// One prepared SQLite statement: values are bound by position (never spliced into the text),
// rows are read by column.
#include <cstdint>
#include <string>
#include <string_view>

struct sqlite3;
struct sqlite3_stmt;

namespace ew::store {

class SqliteStatement {
public:
    // Throws std::runtime_error with SQLite's message when the text does not compile.
    SqliteStatement(sqlite3* db, std::string_view sql);
    SqliteStatement(const SqliteStatement&) = delete;
    SqliteStatement& operator=(const SqliteStatement&) = delete;
    ~SqliteStatement();

    // Parameters count from 1.
    void Bind(int index, std::int64_t value);
    void Bind(int index, double value);
    void Bind(int index, std::string_view value);
    void BindNull(int index);

    // True while there is a row; throws std::runtime_error on an error.
    bool Step();
    // Steps once, expecting no row (INSERT, UPDATE, DDL).
    void Run();
    void Reset();

    bool IsNull(int column) const;
    std::int64_t Int(int column) const;
    double Double(int column) const;
    std::string Text(int column) const;

private:
    sqlite3* db_;
    sqlite3_stmt* stmt_ = nullptr;
};

}  // namespace ew::store
