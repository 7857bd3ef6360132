/*
 * Turns request bodies and path names into the typed values the store takes, or refuses them with
 * a StoreError. The body decoders share one path: ParseBody checks size and syntax, OnlyKeys
 * refuses keys the request does not have, and then each part is checked and converted, with counts
 * and sizes held to StoreLimits. Messages begin with the place in the body, such as "where[1]", so
 * a caller can find the fault. Nothing is kept between calls, and a decoder returns only when the
 * whole body has passed.
 */
#include "store/StoreRequest.h"

#include <algorithm>
#include <initializer_list>

#include "platform/cloud/CloudDate.h"
#include "store/StoreError.h"

namespace ew::store {

namespace {

// Compares ranges itself instead of using isalpha, so the locale has no say and the bytes of a
// non-ASCII letter do not pass.
bool IsLetter(char c) {
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
}
bool IsDigit(char c) {
    return c >= '0' && c <= '9';
}

Json ParseBody(std::string_view body, const StoreLimits& limits) {
    // Comes before the parser, so an oversized body costs no parsing; it is 413 where the other
    // refusals here are 400.
    if (body.size() > limits.maxBodyBytes)
        throw StoreError(413, "body larger than " + std::to_string(limits.maxBodyBytes) + " bytes");
    // An empty body is an empty request ({}): count and find without conditions need none.
    if (body.empty()) return Json::object();
    // With exceptions turned off the parser returns a discarded value. A parse exception would not
    // be a StoreError, and the server would answer 500 for what is the caller's mistake.
    Json json = Json::parse(body, nullptr, false);
    if (json.is_discarded()) throw BadRequest("body is not valid JSON");
    if (!json.is_object()) throw BadRequest("body must be a JSON object");
    return json;
}

// Refusing unknown keys makes a slip visible: {"wher": [...]} sent to count would otherwise count
// the whole class.
void OnlyKeys(const Json& object, std::initializer_list<std::string_view> allowed, const std::string& what) {
    for (const auto& [key, value] : object.items()) {
        if (std::find(allowed.begin(), allowed.end(), key) == allowed.end())
            throw BadRequest(what + ": unknown key '" + key + "'");
    }
}

std::string CheckedField(const Json& json, const std::string& what) {
    // Must come before get_ref, which throws nlohmann's own exception on another type and not a
    // StoreError.
    if (!json.is_string()) throw BadRequest(what + ": field name must be a string");
    const auto& name = json.get_ref<const std::string&>();
    if (!IsValidName(name))
        throw BadRequest(what + ": bad field name (names match " + std::string(kNamePattern) + ")");
    return name;
}

// Not a serialize-enum table: that would read an unknown operator as the first one.
CompareOp DecodeOp(const Json& json, const std::string& what) {
    if (json.is_string()) {
        const auto& text = json.get_ref<const std::string&>();
        // Spellings come from OpName alone. A new operator needs a case there and a place in this
        // list, or it is refused as unknown.
        for (auto op : {CompareOp::Equal, CompareOp::Greater, CompareOp::GreaterOrEqual, CompareOp::Less,
                        CompareOp::LessOrEqual}) {
            if (text == OpName(op)) return op;
        }
    }
    throw BadRequest(what + ": unknown operator (eq, gt, ge, lt, le)");
}

std::vector<Condition> DecodeWhere(const Json& body, const StoreLimits& limits) {
    std::vector<Condition> where;
    // Only a missing key means "no conditions"; an explicit null is there, is not a list, and is
    // refused below.
    if (!body.contains("where")) return where;
    const Json& list = body["where"];
    if (!list.is_array()) throw BadRequest("where: must be a list of conditions");
    if (list.size() > static_cast<std::size_t>(limits.maxConditions))
        throw BadRequest("where: more than " + std::to_string(limits.maxConditions) + " conditions");
    for (std::size_t i = 0; i < list.size(); ++i) {
        const std::string what = "where[" + std::to_string(i) + "]";
        const Json& c = list[i];
        // c is const, and operator[] on a const object needs the key to exist, so the three
        // contains checks must precede the reads below.
        if (!c.is_object() || !c.contains("field") || !c.contains("op") || !c.contains("value"))
            throw BadRequest(what + ": a condition is {\"field\", \"op\", \"value\"}");
        OnlyKeys(c, {"field", "op", "value"}, what);
        Condition condition;
        condition.field = CheckedField(c["field"], what);
        condition.op = DecodeOp(c["op"], what);
        condition.value = ValueFromJson(c["value"], what, limits.maxStringBytes);
        // The built-in fields have fixed types, so a mismatch is known before any storage sees it.
        switch (BuiltinFieldOf(condition.field)) {
            case BuiltinField::ObjectId:
                condition.value = CoerceTo(condition.value, FieldType::String, condition.field);
                break;
            case BuiltinField::CreatedAt:
            case BuiltinField::UpdatedAt:
                condition.value = CoerceTo(condition.value, FieldType::Date, condition.field);
                break;
            // The class's own fields need its schema, which is not known here, so their values go
            // on as decoded.
            case BuiltinField::None:
                break;
        }
        // Looks at the value after the conversion above, so the type tested is the one the
        // condition will carry: {"op": "gt", "value": true} on an ordinary field is refused.
        if (TypeOf(condition.value) == FieldType::Bool && condition.op != CompareOp::Equal)
            throw BadRequest(what + ": booleans compare only with eq");
        where.push_back(std::move(condition));
    }
    return where;
}

}  // namespace

// The store puts names into SQL text on the strength of this check, so letting in a quote, space
// or other sign would touch every statement built from names. "run_2" passes; "_run", "2run" and a
// name of 65 characters do not. The empty test must stay ahead of name[0].
bool IsValidName(std::string_view name) {
    if (name.empty() || name.size() > 64 || !IsLetter(name[0])) return false;
    return std::all_of(name.begin(), name.end(),
                       [](char c) { return IsLetter(c) || IsDigit(c) || c == '_'; });
}

// The match is exact, case included: "objectid" counts as an ordinary field.
BuiltinField BuiltinFieldOf(std::string_view name) {
    if (name == "objectId") return BuiltinField::ObjectId;
    if (name == "createdAt") return BuiltinField::CreatedAt;
    if (name == "updatedAt") return BuiltinField::UpdatedAt;
    return BuiltinField::None;
}

const char* OpName(CompareOp op) {
    switch (op) {
        case CompareOp::Equal:
            return "eq";
        case CompareOp::Greater:
            return "gt";
        case CompareOp::GreaterOrEqual:
            return "ge";
        case CompareOp::Less:
            return "lt";
        case CompareOp::LessOrEqual:
            return "le";
    }
    // Reached only by a value outside the enumerators above. With no default label, a compiler can
    // warn when a new one lacks its case.
    return "?";
}

void CheckClassName(std::string_view name) {
    if (!IsValidName(name))
        throw BadRequest("bad class name (names match " + std::string(kNamePattern) + ")");
}

void CheckObjectId(std::string_view id) {
    // Exactly 16 lower-case hex digits, the form RandomHex(8) gives; "A" to "F" are refused and
    // not folded.
    const bool ok = id.size() == 16 && std::all_of(id.begin(), id.end(), [](char c) {
                        return IsDigit(c) || (c >= 'a' && c <= 'f');
                    });
    if (!ok) throw BadRequest("bad object id");
}

RecordWrite DecodeWrite(std::string_view body, const StoreLimits& limits) {
    const Json json = ParseBody(body, limits);
    OnlyKeys(json, {"fields"}, "body");
    // The order matters: contains guards the const operator[], and is_object keeps a list or a
    // string from passing as fields. An empty object is refused, so a write has at least one
    // field.
    if (!json.contains("fields") || !json["fields"].is_object() || json["fields"].empty())
        throw BadRequest("fields: must be an object with at least one field");
    const Json& fields = json["fields"];
    // Counts names after parsing: {"a": 1, "a": 2} has become one field, holding the last value.
    if (fields.size() > static_cast<std::size_t>(limits.maxFieldsPerWrite))
        throw BadRequest("fields: more than " + std::to_string(limits.maxFieldsPerWrite) + " fields");
    RecordWrite write;
    // nlohmann's object keeps its keys sorted and unique.
    for (const auto& [name, value] : fields.items()) {
        const std::string what = "fields." + name;
        if (!IsValidName(name))
            throw BadRequest(what + ": bad field name (names match " + std::string(kNamePattern) + ")");
        // These names are well formed and pass the check above, so they need a refusal of their
        // own; otherwise a caller could send its own objectId or times.
        if (BuiltinFieldOf(name) != BuiltinField::None)
            throw BadRequest(what + ": set by the store, not writable");
        write.fields.emplace_back(name, ValueFromJson(value, what, limits.maxStringBytes));
    }
    return write;
}

// A count takes conditions only: "order" or "limit" in the body is refused, and those members of
// the query keep their defaults.
FindQuery DecodeCount(std::string_view body, const StoreLimits& limits) {
    const Json json = ParseBody(body, limits);
    OnlyKeys(json, {"where"}, "body");
    FindQuery query;
    query.where = DecodeWhere(json, limits);
    return query;
}

// List order is kept, so the first key sorts first. Only the form of a field name is checked;
// whether the class has the field is not known here.
std::vector<OrderKey> DecodeOrder(const Json& order, const StoreLimits& limits, const std::string& what) {
    if (!order.is_array()) throw BadRequest(what + ": must be a list of {\"field\", \"desc\"}");
    if (order.size() > static_cast<std::size_t>(limits.maxOrderKeys))
        throw BadRequest(what + ": more than " + std::to_string(limits.maxOrderKeys) + " keys");
    std::vector<OrderKey> keys;
    for (std::size_t i = 0; i < order.size(); ++i) {
        const std::string where = what + "[" + std::to_string(i) + "]";
        const Json& key = order[i];
        if (!key.is_object() || !key.contains("field"))
            throw BadRequest(where + ": an order key is {\"field\", \"desc\"}");
        OnlyKeys(key, {"field", "desc"}, where);
        OrderKey k;
        k.field = CheckedField(key["field"], where);
        // "desc" may be left out, and OrderKey's default then stands; a given value must be a real
        // boolean, so 1 or "true" is refused.
        if (key.contains("desc")) {
            if (!key["desc"].is_boolean()) throw BadRequest(where + ": desc must be true or false");
            k.descending = key["desc"].get<bool>();
        }
        keys.push_back(std::move(k));
    }
    return keys;
}

FindQuery DecodeFind(std::string_view body, const StoreLimits& limits) {
    const Json json = ParseBody(body, limits);
    OnlyKeys(json, {"where", "order", "limit"}, "body");
    FindQuery query;
    query.where = DecodeWhere(json, limits);
    if (json.contains("order")) query.order = DecodeOrder(json["order"], limits, "order");
    query.limit = limits.defaultFindLimit;
    if (json.contains("limit")) {
        const Json& limit = json["limit"];
        // The type test comes first, so 10.0 is refused as a float. An unsigned number from 2^63
        // up turns negative as int64 and fails the "< 1" test. The narrower get<int> below runs
        // only once both bounds hold.
        if (!limit.is_number_integer() || limit.get<std::int64_t>() < 1 ||
            limit.get<std::int64_t>() > limits.maxFindLimit)
            throw BadRequest("limit: must be an integer from 1 to " + std::to_string(limits.maxFindLimit));
        query.limit = limit.get<int>();
    }
    return query;
}

// All or nothing: one bad event refuses the batch before the caller has anything to store. An
// empty list passes and gives no events.
std::vector<AnalyticsEvent> DecodeEvents(std::string_view body, const StoreLimits& limits) {
    const Json json = ParseBody(body, limits);
    OnlyKeys(json, {"events"}, "body");
    if (!json.contains("events") || !json["events"].is_array()) throw BadRequest("events: must be a list");
    const Json& list = json["events"];
    if (list.size() > static_cast<std::size_t>(limits.maxEventsPerBatch))
        throw BadRequest("events: more than " + std::to_string(limits.maxEventsPerBatch) + " in one batch");
    // Looser than IsValidName: a digit or '-' may come first and '-' is allowed throughout, so
    // "2-a" is good here but not as a field name.
    auto token = [](const Json& j, std::size_t maxSize) {
        if (!j.is_string()) return false;
        const auto& s = j.get_ref<const std::string&>();
        return !s.empty() && s.size() <= maxSize && std::all_of(s.begin(), s.end(), [](char c) {
            return IsLetter(c) || IsDigit(c) || c == '_' || c == '-';
        });
    };
    std::vector<AnalyticsEvent> events;
    for (std::size_t i = 0; i < list.size(); ++i) {
        const std::string what = "events[" + std::to_string(i) + "]";
        const Json& e = list[i];
        if (!e.is_object()) throw BadRequest(what + ": an event is {\"id\", \"token\", \"time\"}");
        OnlyKeys(e, {"id", "token", "time"}, what);
        if (!e.contains("id") || !token(e["id"], 64))
            throw BadRequest(what + ": id must be 1 to 64 letters, digits, '_' or '-'");
        if (!e.contains("token") || !token(e["token"], 64))
            throw BadRequest(what + ": token must be 1 to 64 letters, digits, '_' or '-'");
        std::int64_t ms = 0;
        // The tests run left to right: get_ref needs a string, and ms is used only after
        // ParseCloudDate has accepted the text.
        if (!e.contains("time") || !e["time"].is_string() ||
            !ParseCloudDate(e["time"].get_ref<const std::string&>(), &ms))
            throw BadRequest(what + ": time must be \"YYYY-MM-DDTHH:MM:SS.fffZ\"");
        events.push_back({e["id"].get<std::string>(), e["token"].get<std::string>(), ms});
    }
    return events;
}

}  // namespace ew::store
