/*
 * Holds one sqlite3_stmt from compile to finalize and turns SQLite's errors in preparing and
 * stepping into std::runtime_error. Calls go in rounds: bind, then Step or Run, then Reset before
 * the next values; columns can be read only while Step has just returned true.
 */
#include "store/SqliteStatement.h"

#include <sqlite3.h>

#include <stdexcept>

namespace ew::store {

SqliteStatement::SqliteStatement(sqlite3* db, std::string_view sql) : db_(db) {
    // The destructor does not run after this throw, but a failed prepare leaves stmt_ null, so
    // nothing is left to finalize.
    if (sqlite3_prepare_v2(db, sql.data(), static_cast<int>(sql.size()), &stmt_, nullptr) != SQLITE_OK)
        throw std::runtime_error(std::string("sqlite: ") + sqlite3_errmsg(db));
}

SqliteStatement::~SqliteStatement() {
    sqlite3_finalize(stmt_);
}

void SqliteStatement::Bind(int index, std::int64_t value) {
    sqlite3_bind_int64(stmt_, index, value);
}
void SqliteStatement::Bind(int index, double value) {
    sqlite3_bind_double(stmt_, index, value);
}
void SqliteStatement::Bind(int index, std::string_view value) {
    // SQLITE_TRANSIENT makes SQLite copy the bytes now, so the caller's string need not outlive
    // this call.
    sqlite3_bind_text(stmt_, index, value.data(), static_cast<int>(value.size()), SQLITE_TRANSIENT);
}
void SqliteStatement::BindNull(int index) {
    sqlite3_bind_null(stmt_, index);
}

bool SqliteStatement::Step() {
    const int rc = sqlite3_step(stmt_);
    if (rc == SQLITE_ROW) return true;
    if (rc == SQLITE_DONE) return false;
    throw std::runtime_error(std::string("sqlite: ") + sqlite3_errmsg(db_));
}

void SqliteStatement::Run() {
    while (Step()) {
    }
}

void SqliteStatement::Reset() {
    sqlite3_reset(stmt_);
    // sqlite3_reset keeps the bound values; without this a parameter not bound in the next round
    // would reuse the last one.
    sqlite3_clear_bindings(stmt_);
}

bool SqliteStatement::IsNull(int column) const {
    return sqlite3_column_type(stmt_, column) == SQLITE_NULL;
}
std::int64_t SqliteStatement::Int(int column) const {
    return sqlite3_column_int64(stmt_, column);
}
double SqliteStatement::Double(int column) const {
    return sqlite3_column_double(stmt_, column);
}
std::string SqliteStatement::Text(int column) const {
    // Text before size: the first call may convert the value, which changes its byte count. NULL
    // gives an empty string; IsNull tells the two apart.
    const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(stmt_, column));
    return text ? std::string(text, static_cast<std::size_t>(sqlite3_column_bytes(stmt_, column)))
                : std::string();
}

}  // namespace ew::store
