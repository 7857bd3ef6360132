/*
 * Checks how cloud values cross between JSON text and typed C++ values. Dates are parsed into Unix
 * milliseconds and formatted back, records are read from JSON with their fields typed, and queries
 * are written out as JSON bodies. The parts build on each other: a date inside a record or a query
 * condition uses the same text form that the date test pins down.
 */
#include <gtest/gtest.h>

#include "platform/cloud/CloudDate.h"
#include "platform/cloud/CloudValue.h"

namespace ew {
namespace {

// Each good text is parsed, formatted and parsed again. The second number must equal the first,
// though the text may differ, since formatting writes three fraction digits.
TEST(CloudDate, ReadsOnlyTheStrictFormAndRoundTrips) {
    struct Case {
        const char* text;
        std::int64_t unixMs;
    };
    const Case good[] = {
        {"1970-01-01T00:00:00Z", 0},
        {"1970-01-01T00:00:00.5Z", 500},
        {"1970-01-01T00:00:00.05Z", 50},
        {"2000-02-29T23:59:59.999Z", 951868799999},
        {"2026-12-22T09:30:00.250Z", 1797931800250},
    };
    for (const auto& c : good) {
        // Starting from -1 shows that the epoch case really writes its 0.
        std::int64_t ms = -1;
        EXPECT_TRUE(ParseCloudDate(c.text, &ms)) << c.text;
        EXPECT_EQ(ms, c.unixMs) << c.text;
        std::int64_t again = -1;
        EXPECT_TRUE(ParseCloudDate(FormatCloudDate(ms), &again));
        EXPECT_EQ(again, ms);
    }
    EXPECT_EQ(FormatCloudDate(951868799999), "2000-02-29T23:59:59.999Z");
    // Besides broken shapes, the list holds well-formed texts with impossible values, such as
    // February 29 in 2026, month 13, hour 24 and second 60. It also has a real day of 1900, a
    // four-digit fraction and a zone offset, which are refused as well.
    for (const char* bad :
         {"", "2026-12-22", "2026-12-22T09:30:00", "2026-12-22 09:30:00Z", "1900-02-28T00:00:00Z",
          "2026-02-29T00:00:00Z", "2026-13-01T00:00:00Z", "2026-12-22T24:00:00Z", "2026-12-22T09:30:60Z",
          "2026-12-22T09:30:00.Z", "2026-12-22T09:30:00.1234Z", "2026-12-22T09:30:00+01:00",
          "2026-1a-22T09:30:00Z"}) {
        std::int64_t ms = 0;
        EXPECT_FALSE(ParseCloudDate(bad, &ms)) << bad;
    }
}

TEST(CloudValue, RecordsReadTheirFieldsByType) {
    const auto record = nlohmann::json::parse(R"({
        "objectId": "0123456789abcdef", "createdAt": {"date": "1970-01-01T00:00:01Z"},
        "updatedAt": {"date": "1970-01-01T00:00:02Z"},
        "fields": {"score": 12, "rate": 0.5, "on": true, "name": "ann", "day": {"date": "1970-01-02T00:00:00Z"}}})")
                            .get<CloudRecord>();
    EXPECT_EQ(record.objectId, "0123456789abcdef");
    EXPECT_EQ(record.createdAt.unixMs, 1000);
    EXPECT_EQ(record.Int("score"), 12);
    EXPECT_EQ(record.Double("rate"), 0.5);
    // An integer field can be read as a double, so a whole number in the JSON doesn't fall back.
    EXPECT_EQ(record.Double("score"), 12.0);
    EXPECT_TRUE(record.Bool("on"));
    EXPECT_EQ(record.String("name"), "ann");
    // One day after the epoch: 24 * 60 * 60 * 1000 = 86,400,000 ms.
    EXPECT_EQ(std::get<CloudDate>(record.fields.at("day")).unixMs, 86'400'000);
    // Missing or of another type: the fallback.
    EXPECT_EQ(record.Int("name", -1), -1);
    EXPECT_EQ(record.String("nothing", "x"), "x");
    // A record missing a key, or holding something that is no field value, is refused.
    EXPECT_THROW(nlohmann::json::parse(R"({"objectId": "x"})").get<CloudRecord>(), nlohmann::json::exception);
    const char* date =
        R"("createdAt": {"date": "1970-01-01T00:00:01Z"}, "updatedAt": {"date": "1970-01-01T00:00:01Z"})";
    // Null, an array and a date object with unreadable text are each valid JSON but no field
    // value, so the error is invalid_argument rather than the JSON library's own exception for a
    // missing key.
    for (const std::string fields : {R"({"a": null})", R"({"a": [1]})", R"({"a": {"date": "yesterday"}})"}) {
        const auto json = nlohmann::json::parse(std::string(R"({"objectId": "x", )") + date +
                                                R"(, "fields": )" + fields + "}");
        EXPECT_THROW(json.get<CloudRecord>(), std::invalid_argument) << fields;
    }
}

TEST(CloudValue, QueriesBecomeTheStoresBodies) {
    const auto query = CloudQuery()
                           .Where("score", CloudOp::Greater, std::int64_t{0})
                           .Where("day", CloudOp::LessOrEqual, CloudDate{0})
                           .OrderBy("score", true)
                           .OrderBy("playername")
                           .Limit(10);
    // Conditions and sort keys keep the order in which they were added, which matters for sorting:
    // the name only decides between equal scores.
    EXPECT_EQ(CloudQueryToJson(query, true), nlohmann::json::parse(R"({
        "where": [{"field": "score", "op": "gt", "value": 0},
                  {"field": "day", "op": "le", "value": {"date": "1970-01-01T00:00:00.000Z"}}],
        "order": [{"field": "score", "desc": true}, {"field": "playername", "desc": false}],
        "limit": 10})"));
    // With false, the order and the limit set above are left out and a single key remains.
    EXPECT_EQ(CloudQueryToJson(query, false).size(), 1u);
}

}  // namespace
}  // namespace ew
