#include "platform/cloud/CloudValue.h"

#include <stdexcept>

#include "platform/cloud/CloudDate.h"

namespace ew {

namespace {

template <typename T>
const T* FieldOf(const CloudFields& fields, const std::string& name) {
    const auto found = fields.find(name);
    return found == fields.end() ? nullptr : std::get_if<T>(&found->second);
}

const char* OpName(CloudOp op) {
    switch (op) {
        case CloudOp::Equal:
            return "eq";
        case CloudOp::Greater:
            return "gt";
        case CloudOp::GreaterOrEqual:
            return "ge";
        case CloudOp::Less:
            return "lt";
        case CloudOp::LessOrEqual:
            return "le";
    }
    return "eq";
}

CloudDate DateFromJson(const nlohmann::json& json) {
    std::int64_t ms = 0;
    if (!json.is_object() || !json.contains("date") || !json["date"].is_string() ||
        !ParseCloudDate(json["date"].get<std::string>(), &ms))
        throw std::invalid_argument("not a date");
    return CloudDate{ms};
}

}  // namespace

std::int64_t CloudRecord::Int(const std::string& field, std::int64_t fallback) const {
    const auto* v = FieldOf<std::int64_t>(fields, field);
    return v ? *v : fallback;
}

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

nlohmann::json CloudValueToJson(const CloudValue& value) {
    return std::visit(
        [](const auto& v) -> nlohmann::json {
            using T = std::decay_t<decltype(v)>;
            if constexpr (std::is_same_v<T, CloudDate>) {
                return nlohmann::json{{"date", FormatCloudDate(v.unixMs)}};
            } else {
                return v;
            }
        },
        value);
}

CloudValue CloudValueFromJson(const nlohmann::json& json) {
    if (json.is_boolean()) return json.get<bool>();
    if (json.is_number_integer()) return json.get<std::int64_t>();
    if (json.is_number_float()) return json.get<double>();
    if (json.is_string()) return json.get<std::string>();
    return DateFromJson(json);
}

nlohmann::json CloudFieldsToJson(const CloudFields& fields) {
    nlohmann::json out = nlohmann::json::object();
    for (const auto& [name, value] : fields) out[name] = CloudValueToJson(value);
    return out;
}

nlohmann::json CloudQueryToJson(const CloudQuery& query, bool withOrderAndLimit) {
    nlohmann::json body = nlohmann::json::object();
    nlohmann::json where = nlohmann::json::array();
    for (const auto& c : query.where)
        where.push_back({{"field", c.field}, {"op", OpName(c.op)}, {"value", CloudValueToJson(c.value)}});
    body["where"] = std::move(where);
    if (!withOrderAndLimit) return body;
    nlohmann::json order = nlohmann::json::array();
    for (const auto& o : query.order) order.push_back({{"field", o.field}, {"desc", o.descending}});
    body["order"] = std::move(order);
    if (query.limit > 0) body["limit"] = query.limit;
    return body;
}

CloudRecord CloudRecordFromJson(const nlohmann::json& json) {
    CloudRecord record;
    record.objectId = json.at("objectId").get<std::string>();
    record.createdAt = DateFromJson(json.at("createdAt"));
    record.updatedAt = DateFromJson(json.at("updatedAt"));
    for (const auto& [name, value] : json.at("fields").items())
        record.fields.emplace(name, CloudValueFromJson(value));
    return record;
}

}  // namespace ew
