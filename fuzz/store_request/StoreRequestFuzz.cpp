// The first byte picks the request (write, count, find, analytics batch), the rest is its body.
// A body is either refused with a 400 or 413 and a message, or decodes to a request within the
// limits whose names all pass the name check; a decoded count or find then runs on an in-memory
// store. Crashes, sanitizer reports, any other exception and a request beyond the limits are
// findings.
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "store/SqliteRecordStore.h"
#include "store/StoreError.h"
#include "store/StoreRequest.h"

namespace {

using namespace ew::store;

const StoreLimits kLimits = [] {
    StoreLimits limits;
    limits.maxBodyBytes = 4096;
    limits.maxFindLimit = 50;
    limits.defaultFindLimit = 20;
    return limits;
}();

// Read-only once filled, so every input runs against the same records.
RecordStore& Store() {
    static SqliteRecordStore store(":memory:", kLimits, [] {
        StoreSchema schema = DefaultSchema();
        schema[0].fields.emplace_back("on", FieldType::Bool);
        schema[0].fields.emplace_back("rate", FieldType::Double);
        return schema;
    }());
    static const bool filled = [] {
        std::vector<RecordWrite> writes;
        for (int i = 0; i < 30; ++i) {
            RecordWrite w;
            w.fields = {{"cloak", std::int64_t{i % 4}},
                        {"on", i % 2 == 0},
                        {"playername", "p" + std::to_string(i % 7)},
                        {"rate", i * 0.5},
                        {"score", std::int64_t{i % 5}}};
            writes.push_back(std::move(w));
        }
        store.CreateMany("ScoreRanking", writes, "fuzz");
        return true;
    }();
    static_cast<void>(filled);
    return store;
}

void Require(bool condition) {
    if (!condition) std::abort();
}

void CheckQuery(const FindQuery& query) {
    Require(query.where.size() <= static_cast<std::size_t>(kLimits.maxConditions));
    Require(query.order.size() <= static_cast<std::size_t>(kLimits.maxOrderKeys));
    for (const auto& c : query.where) Require(IsValidName(c.field));
    for (const auto& o : query.order) Require(IsValidName(o.field));
}

void Run(std::uint8_t kind, std::string_view body) {
    switch (kind % 4) {
        case 0: {
            const RecordWrite write = DecodeWrite(body, kLimits);
            Require(!write.fields.empty() &&
                    write.fields.size() <= static_cast<std::size_t>(kLimits.maxFieldsPerWrite));
            for (const auto& [name, value] : write.fields) {
                Require(IsValidName(name) && BuiltinFieldOf(name) == BuiltinField::None);
                if (const auto* s = std::get_if<std::string>(&value))
                    Require(s->size() <= kLimits.maxStringBytes);
            }
            break;
        }
        case 1: {
            const FindQuery query = DecodeCount(body, kLimits);
            CheckQuery(query);
            Require(query.order.empty());
            const auto count = Store().Count("ScoreRanking", query);
            Require(count >= 0 && count <= 30);
            break;
        }
        case 2: {
            const FindQuery query = DecodeFind(body, kLimits);
            CheckQuery(query);
            Require(query.limit >= 1 && query.limit <= kLimits.maxFindLimit);
            const auto records = Store().Find("ScoreRanking", query);
            Require(records.size() <= static_cast<std::size_t>(query.limit));
            break;
        }
        default: {
            const auto events = DecodeEvents(body, kLimits);
            Require(events.size() <= static_cast<std::size_t>(kLimits.maxEventsPerBatch));
            for (const auto& e : events) Require(!e.id.empty() && !e.token.empty());
            break;
        }
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size == 0) return 0;
    const std::string_view body(reinterpret_cast<const char*>(data) + 1, size - 1);
    try {
        Run(data[0], body);
    } catch (const StoreError& e) {
        Require((e.status() == 400 || e.status() == 413) && *e.what() != '\0');
    }
    return 0;
}
