#pragma once
// Decoding and checking the JSON bodies of store requests, before any storage sees them. Names of
// classes and fields must match kNamePattern, so they can be used as SQL identifiers; the fields
// that every record has (objectId, createdAt, updatedAt) can be queried but not written.
// Bodies are read by hand rather than through from_json, so that a refusal names the key, the
// position and the limit it breaks.
//
//   write:  {"fields": {"playername": "ann", "score": 12}}
//   count:  {"where": [{"field": "score", "op": "gt", "value": 0}]}
//   find:   {"where": [...], "order": [{"field": "score", "desc": true}, {"field": "playername"}],
//            "limit": 10}
//   events: {"events": [{"id": "...", "token": "ab12cd", "time": "2026-01-01T00:00:00.000Z"}]}
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "store/FieldValue.h"

namespace ew::store {

// A letter, then up to 63 letters, digits or underscores.
inline constexpr std::string_view kNamePattern = "[A-Za-z][A-Za-z0-9_]{0,63}";

// What one request may ask of the store; requests beyond a limit are refused, never cut.
struct StoreLimits {
    std::size_t maxBodyBytes = std::size_t{64} * 1024;
    int maxClasses = 64;
    int maxFieldsPerClass = 64;
    int maxFindLimit = 1000;
    int defaultFindLimit = 100;
    int maxConditions = 16;
    int maxOrderKeys = 4;
    int maxFieldsPerWrite = 32;
    std::size_t maxStringBytes = 1024;
    int maxEventsPerBatch = 500;
};

enum class CompareOp { Equal, Greater, GreaterOrEqual, Less, LessOrEqual };

// The fields every record has, in the order of their columns.
enum class BuiltinField { None, ObjectId, CreatedAt, UpdatedAt };

struct Condition {
    std::string field;
    CompareOp op = CompareOp::Equal;
    FieldValue value;
};

struct OrderKey {
    std::string field;
    bool descending = false;
};

struct FindQuery {
    std::vector<Condition> where;
    std::vector<OrderKey> order;
    int limit = 0;
};

struct RecordWrite {
    std::vector<std::pair<std::string, FieldValue>> fields;  // in name order, each name once
};

struct AnalyticsEvent {
    std::string id;     // chosen by the device; a batch sent twice is stored once
    std::string token;  // the event's token
    std::int64_t deviceTimeMs = 0;
};

bool IsValidName(std::string_view name);
BuiltinField BuiltinFieldOf(std::string_view name);
// "eq", "gt", "ge", "lt", "le".
const char* OpName(CompareOp op);

// Each throws StoreError 400 with a message naming the fault.
void CheckClassName(std::string_view name);
void CheckObjectId(std::string_view id);
RecordWrite DecodeWrite(std::string_view body, const StoreLimits& limits);
// Count takes only "where"; find also "order" and "limit" (default defaultFindLimit, 1 to maxFindLimit).
FindQuery DecodeCount(std::string_view body, const StoreLimits& limits);
FindQuery DecodeFind(std::string_view body, const StoreLimits& limits);
// A list of order keys, as a find's "order" holds them (up to maxOrderKeys); what names it in errors.
std::vector<OrderKey> DecodeOrder(const Json& order, const StoreLimits& limits, const std::string& what);
std::vector<AnalyticsEvent> DecodeEvents(std::string_view body, const StoreLimits& limits);

}  // namespace ew::store
