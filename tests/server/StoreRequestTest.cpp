/*
 * Checks the decoding of request bodies without a server or a database. Each decoder takes the
 * body text and a set of limits, and either returns a typed query, count, write or event list, or
 * throws a StoreError with an HTTP status and a message. The refusal tests run decoders through
 * one helper that turns the exception into plain values, mostly over tables of bad bodies and
 * expected message parts. Tests about sizes lower the limits first, so that short inputs are
 * enough to pass them.
 */
#include <gtest/gtest.h>

#include <string>

#include "store/StoreError.h"
#include "store/StoreRequest.h"

namespace ew::store {
namespace {

struct BadBody {
    const char* body;
    const char* message;  // part of the refusal's message
};

// Runs the decoder and returns the message of its refusal, with the status passed out through the
// pointer, which must not be null. A body that is accepted gives status 0 and "(accepted)", so a
// check for 400 fails with a readable text. Exceptions other than StoreError are not caught here
// and fail the test by themselves.
std::string Refusal(const std::function<void()>& decode, int* status) {
    try {
        decode();
    } catch (const StoreError& e) {
        *status = e.status();
        return e.what();
    }
    *status = 0;
    return "(accepted)";
}

TEST(StoreRequest, NamesMatchTheStrictPatternOnly) {
    const std::string longest(64, 'a');
    // A name starts with a letter, and digits and underscores may follow: "x_1" passes while "_a"
    // and "1a" do not.
    for (const std::string good : {"a", "ScoreRanking", "x_1", "Z9"}) EXPECT_TRUE(IsValidName(good)) << good;
    EXPECT_TRUE(IsValidName(longest));
    for (const std::string bad : {"", "_a", "1a", "a-b", "a b", "a\"b", "a;b", "\xc3\xa9t\xc3\xa9", "a\nb"})
        EXPECT_FALSE(IsValidName(bad)) << bad;
    // 64 characters is the longest name taken, so one more letter makes 65 and is refused.
    EXPECT_FALSE(IsValidName(longest + "a"));
}

TEST(StoreRequest, FindDecodesConditionsOrderAndLimit) {
    // The two conditions carry different kinds of values, a plain integer and a date wrapped in an
    // object, and the decoder has to tell them apart by their JSON form.
    const auto query = DecodeFind(R"({"where": [{"field": "score", "op": "gt", "value": 0},
                                                {"field": "createdAt", "op": "le", "value": {"date": "2026-01-02T03:04:05.6Z"}}],
                                      "order": [{"field": "score", "desc": true}, {"field": "playername"}],
                                      "limit": 10})",
                                  StoreLimits{});
    ASSERT_EQ(query.where.size(), 2u);
    EXPECT_EQ(query.where[0].field, "score");
    EXPECT_EQ(query.where[0].op, CompareOp::Greater);
    EXPECT_EQ(query.where[0].value, FieldValue(std::int64_t{0}));
    EXPECT_EQ(query.where[1].op, CompareOp::LessOrEqual);
    // Dates become milliseconds since 1970 in UTC. The time 2026-01-02T03:04:05 is 1767323045
    // seconds, and the fraction ".6" means six tenths, so it adds 600 ms and not 6.
    EXPECT_EQ(query.where[1].value, FieldValue(DateValue{1767323045600}));
    ASSERT_EQ(query.order.size(), 2u);
    EXPECT_TRUE(query.order[0].descending);
    EXPECT_EQ(query.order[1].field, "playername");
    // The second order entry has no "desc" key, which means ascending.
    EXPECT_FALSE(query.order[1].descending);
    EXPECT_EQ(query.limit, 10);
    // Without a limit the default applies; an empty body asks for everything.
    EXPECT_EQ(DecodeFind("", StoreLimits{}).limit, StoreLimits{}.defaultFindLimit);
}

TEST(StoreRequest, BadFindBodiesAreRefusedWithTheirFault) {
    // The number 18446744073709551615 is 2^64 - 1, above the signed 64-bit maximum of
    // 9223372036854775807. The types of createdAt and objectId are known without a schema, so a
    // wrong value is refused already here. The date 2026-02-30 has the right form but is no real
    // day, while the other bad date lacks the "T" and the "Z". Five order entries are one more
    // than allowed, and the limits 0 and 1001 lie just outside the range.
    const BadBody cases[] = {
        {"not json", "not valid JSON"},
        {"[1]", "must be a JSON object"},
        {R"({"sort": []})", "unknown key 'sort'"},
        {R"({"where": {"field": "score"}})", "must be a list"},
        {R"({"where": [{"field": "score", "op": "like", "value": 1}]})", "unknown operator"},
        {R"({"where": [{"field": "score", "op": 1, "value": 1}]})", "unknown operator"},
        {R"({"where": [{"field": "sc ore", "op": "eq", "value": 1}]})", "bad field name"},
        {R"({"where": [{"field": "1score", "op": "eq", "value": 1}]})", "bad field name"},
        {R"({"where": [{"field": "x\" OR 1=1 --", "op": "eq", "value": 1}]})", "bad field name"},
        {R"({"where": [{"field": "score", "op": "eq"}]})", "a condition is"},
        {R"({"where": [{"field": "score", "op": "eq", "value": 1, "or": 2}]})", "unknown key 'or'"},
        {R"({"where": [{"field": "score", "op": "eq", "value": null}]})", "not a field value"},
        {R"({"where": [{"field": "score", "op": "eq", "value": [1]}]})", "not a field value"},
        {R"({"where": [{"field": "score", "op": "eq", "value": 18446744073709551615}]})", "out of range"},
        {R"({"where": [{"field": "done", "op": "gt", "value": true}]})", "booleans compare only with eq"},
        {R"({"where": [{"field": "createdAt", "op": "gt", "value": 5}]})", "holds date values, not int"},
        {R"({"where": [{"field": "objectId", "op": "eq", "value": 5}]})", "holds string values, not int"},
        {R"({"where": [{"field": "day", "op": "eq", "value": {"date": "2026-02-30T00:00:00Z"}}]})",
         "a date is"},
        {R"({"where": [{"field": "day", "op": "eq", "value": {"date": "2026-01-01 00:00:00"}}]})",
         "a date is"},
        {R"({"order": {"field": "score"}})", "order: must be a list"},
        {R"({"order": [{"field": "score", "desc": "yes"}]})", "desc must be true or false"},
        {R"({"order": [{"field": "a"}, {"field": "b"}, {"field": "c"}, {"field": "d"}, {"field": "e"}]})",
         "more than 4"},
        {R"({"limit": 0})", "limit: must be an integer from 1 to 1000"},
        {R"({"limit": 1001})", "limit: must be an integer from 1 to 1000"},
        {R"({"limit": "10"})", "limit: must be an integer"},
        {R"({"limit": 2.5})", "limit: must be an integer"},
    };
    for (const auto& c : cases) {
        int status = 0;
        const std::string message = Refusal([&] { DecodeFind(c.body, StoreLimits{}); }, &status);
        EXPECT_EQ(status, 400) << c.body;
        EXPECT_NE(message.find(c.message), std::string::npos) << c.body << " -> " << message;
    }
}

TEST(StoreRequest, CountTakesConditionsOnlyAndAtMostTheLimit) {
    int status = 0;
    // A count returns a single number, so a limit would have no meaning and is refused as an
    // unknown key, not ignored.
    EXPECT_NE(
        Refusal([] { DecodeCount(R"({"limit": 3})", StoreLimits{}); }, &status).find("unknown key 'limit'"),
        std::string::npos);
    std::string many = R"({"where": [)";
    // Builds 17 conditions, one more than the 16 allowed, with a comma before each except the
    // first. Every condition is valid by itself, so only their number can be the reason for the
    // refusal.
    for (int i = 0; i < 17; ++i)
        many += std::string(i ? "," : "") + R"({"field": "a", "op": "eq", "value": 1})";
    many += "]}";
    EXPECT_NE(Refusal([&] { DecodeCount(many, StoreLimits{}); }, &status).find("more than 16 conditions"),
              std::string::npos);
    EXPECT_EQ(status, 400);
}

TEST(StoreRequest, OversizedBodiesAreRefusedBeforeParsing) {
    StoreLimits limits;
    limits.maxBodyBytes = 1024;
    // The body is well-formed JSON of 2024 bytes against a limit of 1024, so its size is what is
    // at fault. The status is 413 here, where faults in the content give 400.
    const std::string body = R"({"fields": {"name": ")" + std::string(2000, 'x') + "\"}}";
    int status = 0;
    Refusal([&] { DecodeWrite(body, limits); }, &status);
    EXPECT_EQ(status, 413);
}

TEST(StoreRequest, BadWritesAreRefusedWithTheirFault) {
    StoreLimits limits;
    // With 8 bytes allowed, the nine digits of "123456789" are one too many, while "ann" in the
    // good write below still fits.
    limits.maxStringBytes = 8;
    // The fields objectId and updatedAt belong to the store, so a client may not send them even
    // with a value of the right type. An object as a value is refused unless it has the form of a
    // date.
    const BadBody cases[] = {
        {R"({})", "at least one field"},
        {R"({"fields": {}})", "at least one field"},
        {R"({"fields": [1]})", "at least one field"},
        {R"({"fields": {"a": 1}, "acl": {}})", "unknown key 'acl'"},
        {R"({"fields": {"objectId": "x"}})", "set by the store"},
        {R"({"fields": {"updatedAt": {"date": "2026-01-01T00:00:00Z"}}})", "set by the store"},
        {R"({"fields": {"a b": 1}})", "bad field name"},
        {R"({"fields": {"name": "123456789"}})", "longer than 8 bytes"},
        {R"({"fields": {"a": {"nested": 1}}})", "not a field value"},
    };
    for (const auto& c : cases) {
        int status = 0;
        const std::string message = Refusal([&] { DecodeWrite(c.body, limits); }, &status);
        EXPECT_EQ(status, 400) << c.body;
        EXPECT_NE(message.find(c.message), std::string::npos) << c.body << " -> " << message;
    }
    // The fields are sent as score, playername, rate, on and come back sorted as on, playername,
    // rate, score. The checks below go by position and depend on that order.
    const auto write =
        DecodeWrite(R"({"fields": {"score": 12, "playername": "ann", "rate": 0.5, "on": true}})", limits);
    ASSERT_EQ(write.fields.size(), 4u);
    // In name order, each with the type its JSON has.
    EXPECT_EQ(write.fields[0].first, "on");
    EXPECT_EQ(TypeOf(write.fields[0].second), FieldType::Bool);
    EXPECT_EQ(TypeOf(write.fields[1].second), FieldType::String);
    // The 0.5 becomes a double and the 12 an integer. No schema is involved at this stage, so the
    // way the number is written decides.
    EXPECT_EQ(TypeOf(write.fields[2].second), FieldType::Double);
    EXPECT_EQ(TypeOf(write.fields[3].second), FieldType::Int);
}

TEST(StoreRequest, EventBatchesNeedIdTokenAndTime) {
    StoreLimits limits;
    // With a limit of 2, the batch [1, 2, 3] must be refused for its length. Its entries are not
    // even objects, so the message also shows that the length is checked before the entries.
    limits.maxEventsPerBatch = 2;
    const BadBody cases[] = {
        {R"({"events": {}})", "events: must be a list"},
        {R"({"events": [{"id": "1", "token": "ab c", "time": "2026-01-01T00:00:00Z"}]})", "token must be"},
        {R"({"events": [{"id": "", "token": "abc", "time": "2026-01-01T00:00:00Z"}]})", "id must be"},
        {R"({"events": [{"id": "1", "token": "abc"}]})", "time must be"},
        {R"({"events": [{"id": "1", "token": "abc", "time": "yesterday"}]})", "time must be"},
        {R"({"events": [1, 2, 3]})", "more than 2"},
    };
    for (const auto& c : cases) {
        int status = 0;
        const std::string message = Refusal([&] { DecodeEvents(c.body, limits); }, &status);
        EXPECT_EQ(status, 400) << c.body;
        EXPECT_NE(message.find(c.message), std::string::npos) << c.body << " -> " << message;
    }
    const auto events = DecodeEvents(
        R"({"events": [{"id": "e1", "token": "ab12cd", "time": "1970-01-01T00:00:01.5Z"}]})", limits);
    ASSERT_EQ(events.size(), 1u);
    EXPECT_EQ(events[0].token, "ab12cd");
    // One and a half seconds after the start of 1970 is 1500 ms, so the fraction of a second is
    // kept.
    EXPECT_EQ(events[0].deviceTimeMs, 1500);
}

}  // namespace
}  // namespace ew::store
