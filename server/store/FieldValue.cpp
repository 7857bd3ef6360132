/*
 * Converts field values between the variant held in memory, their JSON form and the names of their
 * types. Incoming JSON goes through ValueFromJson, which picks the variant alternative; CoerceTo
 * then fits that value to the type a field is declared with. On the way out AppendJson adds to a
 * string the caller owns, so a larger text can be built up in one buffer.
 */
#include "store/FieldValue.h"

#include <charconv>

#include "platform/cloud/CloudDate.h"
#include "store/StoreError.h"

namespace ew::store {

// The enumerators of FieldType stand in the same order as the alternatives of FieldValue: index 0
// is Int, index 4 is Date. A new type has to take the same position in both.
FieldType TypeOf(const FieldValue& value) {
    return static_cast<FieldType>(value.index());
}

const char* TypeName(FieldType type) {
    switch (type) {
        case FieldType::Int:
            return "int";
        case FieldType::Double:
            return "double";
        case FieldType::Bool:
            return "bool";
        case FieldType::String:
            return "string";
        case FieldType::Date:
            return "date";
    }
    return "?";
}

bool TypeFromName(std::string_view name, FieldType* type) {
    for (auto t : {FieldType::Int, FieldType::Double, FieldType::Bool, FieldType::String, FieldType::Date}) {
        if (name == TypeName(t)) {
            *type = t;
            return true;
        }
    }
    return false;
}

FieldValue ValueFromJson(const Json& json, const std::string& what, std::size_t maxStringBytes) {
    if (json.is_boolean()) return json.get<bool>();
    // nlohmann counts unsigned numbers as integers too, so both kinds arrive here;
    // 9223372036854775808, one above INT64_MAX, is refused.
    if (json.is_number_integer()) {
        // Unsigned values above the signed range would wrap.
        if (json.is_number_unsigned() && json.get<std::uint64_t>() > static_cast<std::uint64_t>(INT64_MAX))
            throw BadRequest(what + ": integer out of range");
        return json.get<std::int64_t>();
    }
    if (json.is_number_float()) return json.get<double>();
    if (json.is_string()) {
        const auto& s = json.get_ref<const std::string&>();
        if (s.size() > maxStringBytes)
            throw BadRequest(what + ": string longer than " + std::to_string(maxStringBytes) + " bytes");
        return s;
    }
    // An object with members besides the date is refused rather than trimmed. The contains test
    // must come before operator[], which on a const object needs the key to exist.
    if (json.is_object() && json.size() == 1 && json.contains("date") && json["date"].is_string()) {
        std::int64_t ms = 0;
        if (!ParseCloudDate(json["date"].get_ref<const std::string&>(), &ms))
            throw BadRequest(what + ": a date is \"YYYY-MM-DDTHH:MM:SS.fffZ\" from 1970 on");
        return DateValue{ms};
    }
    throw BadRequest(what + ": not a field value (integer, number, boolean, string or {\"date\": ...})");
}

void AppendJsonString(std::string& out, std::string_view text) {
    static constexpr char kHex[] = "0123456789abcdef";
    out += '"';
    for (const char ch : text) {
        // Where char is signed, a UTF-8 byte of 0x80 or more would be negative and pass for a
        // control character in the test below.
        const auto c = static_cast<unsigned char>(ch);
        switch (c) {
            case '"':
                out += "\\\"";
                break;
            case '\\':
                out += "\\\\";
                break;
            case '\b':
                out += "\\b";
                break;
            case '\f':
                out += "\\f";
                break;
            case '\n':
                out += "\\n";
                break;
            case '\r':
                out += "\\r";
                break;
            case '\t':
                out += "\\t";
                break;
            default:
                if (c < 0x20) {
                    out += "\\u00";
                    out += kHex[c >> 4];
                    out += kHex[c & 15];
                } else {
                    out += ch;
                }
        }
    }
    out += '"';
}

void AppendJson(std::string& out, const FieldValue& value) {
    switch (TypeOf(value)) {
        case FieldType::Int: {
            // The longest value, -9223372036854775808, takes 20 characters, so to_chars has room
            // enough. It writes no terminator, hence the append up to the end pointer.
            char text[24];
            const auto end = std::to_chars(text, text + sizeof text, std::get<std::int64_t>(value)).ptr;
            out.append(text, end);
            return;
        }
        case FieldType::Double:
            // The shortest text that reads back the same double is nlohmann's to write.
            out += Json(std::get<double>(value)).dump();
            return;
        case FieldType::Bool:
            out += std::get<bool>(value) ? "true" : "false";
            return;
        case FieldType::String:
            AppendJsonString(out, std::get<std::string>(value));
            return;
        case FieldType::Date:
            out += R"({"date":")";
            out += FormatCloudDate(std::get<DateValue>(value).unixMs);
            out += "\"}";
            return;
    }
}

FieldValue CoerceTo(const FieldValue& value, FieldType type, const std::string& field) {
    const FieldType have = TypeOf(value);
    if (have == type) return value;
    // The one conversion made: 3 becomes 3.0, and integers beyond 2^53 may be rounded. The
    // reverse, 3.0 for an integer field, is refused.
    if (have == FieldType::Int && type == FieldType::Double)
        return static_cast<double>(std::get<std::int64_t>(value));
    throw BadRequest("field '" + field + "' holds " + TypeName(type) + " values, not " + TypeName(have));
}

}  // namespace ew::store
