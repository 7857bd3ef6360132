#pragma once
// The values, records and queries of the record store as the game sees them: typed field values
// (64-bit integers, doubles, booleans, strings, dates), records with the store's object id, and
// queries with conditions, ordering and a limit. Their JSON form is the store's wire format.
#include <cstdint>
#include <map>
#include <nlohmann/json.hpp>
#include <string>
#include <variant>
#include <vector>

namespace ew {

struct CloudDate {
    std::int64_t unixMs = 0;  // milliseconds since 1970-01-01T00:00:00Z
    friend bool operator==(const CloudDate&, const CloudDate&) = default;
};

using CloudValue = std::variant<std::int64_t, double, bool, std::string, CloudDate>;
using CloudFields = std::map<std::string, CloudValue>;

struct CloudRecord {
    std::string objectId;
    CloudDate createdAt;
    CloudDate updatedAt;
    CloudFields fields;

    // The field's value, or the fallback when it is missing or of another type.
    std::int64_t Int(const std::string& field, std::int64_t fallback = 0) const;
    double Double(const std::string& field, double fallback = 0) const;
    bool Bool(const std::string& field, bool fallback = false) const;
    std::string String(const std::string& field, const std::string& fallback = {}) const;
};

enum class CloudOp { Equal, Greater, GreaterOrEqual, Less, LessOrEqual };

// Conditions all hold at once; order keys apply in the order they were added.
struct CloudQuery {
    struct Condition {
        std::string field;
        CloudOp op;
        CloudValue value;
    };
    struct Order {
        std::string field;
        bool descending;
    };
    std::vector<Condition> where;
    std::vector<Order> order;
    int limit = 0;  // 0: the store's default

    CloudQuery& Where(std::string field, CloudOp op, CloudValue value);
    CloudQuery& OrderBy(std::string field, bool descending = false);
    CloudQuery& Limit(int n);
};

// The JSON forms. Reading one throws nlohmann::json::exception for a malformed document, or
// std::invalid_argument for JSON that is not a field value.
//
// By hand: a date travels as its text ({"date": "2026-01-01T00:00:00.000Z"}), not as unixMs.
void to_json(nlohmann::json& json, const CloudDate& date);
void from_json(const nlohmann::json& json, CloudDate& date);

NLOHMANN_JSON_SERIALIZE_ENUM(CloudOp, {{CloudOp::Equal, "eq"},
                                       {CloudOp::Greater, "gt"},
                                       {CloudOp::GreaterOrEqual, "ge"},
                                       {CloudOp::Less, "lt"},
                                       {CloudOp::LessOrEqual, "le"}})

// By hand: the key is "desc".
void to_json(nlohmann::json& json, const CloudQuery::Order& order);

// The count body ({"where"}) or, with order and limit, the find body; by hand, since a count sends
// neither and a limit of 0 is left out.
nlohmann::json CloudQueryToJson(const CloudQuery& query, bool withOrderAndLimit);

}  // namespace ew

// By hand: a value is whichever alternative its JSON kind names (a date is an object).
template <>
struct nlohmann::adl_serializer<ew::CloudValue> {
    static void to_json(json& j, const ew::CloudValue& value);
    static void from_json(const json& j, ew::CloudValue& value);
};

namespace ew {

NLOHMANN_DEFINE_TYPE_NON_INTRUSIVE(CloudRecord, objectId, createdAt, updatedAt, fields)
NLOHMANN_DEFINE_TYPE_NON_INTRUSIVE(CloudQuery::Condition, field, op, value)

}  // namespace ew
