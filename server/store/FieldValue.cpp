#include "store/FieldValue.h"

#include "platform/cloud/CloudDate.h"
#include "store/StoreError.h"

namespace ew::store {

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
    if (json.is_object() && json.size() == 1 && json.contains("date") && json["date"].is_string()) {
        std::int64_t ms = 0;
        if (!ParseCloudDate(json["date"].get_ref<const std::string&>(), &ms))
            throw BadRequest(what + ": a date is \"YYYY-MM-DDTHH:MM:SS.fffZ\" from 1970 on");
        return DateValue{ms};
    }
    throw BadRequest(what + ": not a field value (integer, number, boolean, string or {\"date\": ...})");
}

Json ValueToJson(const FieldValue& value) {
    switch (TypeOf(value)) {
        case FieldType::Int:
            return std::get<std::int64_t>(value);
        case FieldType::Double:
            return std::get<double>(value);
        case FieldType::Bool:
            return std::get<bool>(value);
        case FieldType::String:
            return std::get<std::string>(value);
        case FieldType::Date:
            return Json{{"date", FormatCloudDate(std::get<DateValue>(value).unixMs)}};
    }
    return nullptr;
}

FieldValue CoerceTo(const FieldValue& value, FieldType type, const std::string& field) {
    const FieldType have = TypeOf(value);
    if (have == type) return value;
    if (have == FieldType::Int && type == FieldType::Double)
        return static_cast<double>(std::get<std::int64_t>(value));
    throw BadRequest("field '" + field + "' holds " + TypeName(type) + " values, not " + TypeName(have));
}

}  // namespace ew::store
