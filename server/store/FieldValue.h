#pragma once
// The typed values a record field holds, and their JSON form on the wire: integers (64-bit),
// doubles, booleans, strings and dates ({"date": "2026-01-01T00:00:00.000Z"}, kept as milliseconds
// since 1970-01-01T00:00:00Z).
#include <cstdint>
#include <nlohmann/json.hpp>
#include <string>
#include <string_view>
#include <variant>

namespace ew::store {

using Json = nlohmann::json;

enum class FieldType { Int, Double, Bool, String, Date };

struct DateValue {
    std::int64_t unixMs = 0;
    friend bool operator==(const DateValue&, const DateValue&) = default;
};

using FieldValue = std::variant<std::int64_t, double, bool, std::string, DateValue>;

FieldType TypeOf(const FieldValue& value);
// "int", "double", "bool", "string", "date".
const char* TypeName(FieldType type);
// The inverse of TypeName; false for any other text.
bool TypeFromName(std::string_view name, FieldType* type);

// Reads a JSON value as a field value; throws StoreError 400 naming `what` for anything else (null,
// arrays, objects other than a date, strings longer than maxStringBytes).
FieldValue ValueFromJson(const Json& json, const std::string& what, std::size_t maxStringBytes);
// Appends the value's JSON text to out, as nlohmann::json would write it (no spaces).
void AppendJson(std::string& out, const FieldValue& value);
// Appends the text as a JSON string, escaped as nlohmann::json escapes it. The text must be UTF-8,
// which every stored string is: they all came in as JSON.
void AppendJsonString(std::string& out, std::string_view text);
// The value as a field of `type` holds it: an integer is taken where a double is expected; any
// other mismatch throws StoreError 400 naming the field and both types.
FieldValue CoerceTo(const FieldValue& value, FieldType type, const std::string& field);

}  // namespace ew::store
