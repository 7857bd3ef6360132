/*
 * Gives typed access to a record's fields, builds queries by chaining, and maps values, dates and
 * queries to and from the store's JSON. A value's type is not written beside it: the JSON kind
 * alone decides which alternative is read back, and a date is told apart by being an object.
 */
#include "platform/cloud/CloudValue.h"

#include <stdexcept>

#include "platform/cloud/CloudDate.h"

namespace ew {

namespace {

// A missing name and a value of another type both give null, so the getters need one test for
// their fallback. The pointer refers into the map and lasts only as long as that entry.
template <typename T>
const T* FieldOf(const CloudFields& fields, const std::string& name) {
    const auto found = fields.find(name);
    return found == fields.end() ? nullptr : std::get_if<T>(&found->second);
}

}  // namespace

std::int64_t CloudRecord::Int(const std::string& field, std::int64_t fallback) const {
    const auto* v = FieldOf<std::int64_t>(fields, field);
    return v ? *v : fallback;
}

// A whole number such as 3 in JSON is read as an integer, so an integer is accepted here and
// widened to 3.0. Int does not do the reverse: a stored double gives its fallback.
double CloudRecord::Double(const std::string& field, double fallback) const {
    if (const auto* v = FieldOf<double>(fields, field)) return *v;
    if (const auto* v = FieldOf<std::int64_t>(fields, field)) return static_cast<double>(*v);
    return fallback;
}

bool CloudRecord::Bool(const std::string& field, bool fallback) const {
    const auto* v = FieldOf<bool>(fields, field);
    return v ? *v : fallback;
}

std::string CloudRecord::String(const std::string& field, const std::string& fallback) const {
    const auto* v = FieldOf<std::string>(fields, field);
    return v ? *v : fallback;
}

// Conditions are appended, not replaced, so two on the same field make a range.
CloudQuery& CloudQuery::Where(std::string field, CloudOp op, CloudValue value) {
    where.push_back({std::move(field), op, std::move(value)});
    return *this;
}

CloudQuery& CloudQuery::OrderBy(std::string field, bool descending) {
    order.push_back({std::move(field), descending});
    return *this;
}

CloudQuery& CloudQuery::Limit(int n) {
    limit = n;
    return *this;
}

void to_json(nlohmann::json& json, const CloudDate& date) {
    json = nlohmann::json{{"date", FormatCloudDate(date.unixMs)}};
}

void from_json(const nlohmann::json& json, CloudDate& date) {
    // The order matters: json is const, and operator[] on a const object requires the key to
    // exist.
    if (!json.is_object() || !json.contains("date") || !json["date"].is_string() ||
        !ParseCloudDate(json["date"].get<std::string>(), &date.unixMs))
        throw std::invalid_argument("not a date");
}

void to_json(nlohmann::json& json, const CloudQuery::Order& order) {
    json = nlohmann::json{{"field", order.field}, {"desc", order.descending}};
}

nlohmann::json CloudQueryToJson(const CloudQuery& query, bool withOrderAndLimit) {
    nlohmann::json body{{"where", query.where}};
    if (!withOrderAndLimit) return body;
    body["order"] = query.order;
    // Zero or a negative limit is left out of the body.
    if (query.limit > 0) body["limit"] = query.limit;
    return body;
}

}  // namespace ew

void nlohmann::adl_serializer<ew::CloudValue>::to_json(json& j, const ew::CloudValue& value) {
    // Each alternative is assigned as its own JSON kind; a CloudDate goes through its to_json
    // above.
    std::visit([&j](const auto& v) { j = v; }, value);
}

void nlohmann::adl_serializer<ew::CloudValue>::from_json(const json& j, ew::CloudValue& value) {
    if (j.is_boolean())
        value = j.get<bool>();
    else if (j.is_number_integer())
        value = j.get<std::int64_t>();
    else if (j.is_number_float())
        value = j.get<double>();
    else if (j.is_string())
        value = j.get<std::string>();
    else
        value = j.get<ew::CloudDate>();
}
