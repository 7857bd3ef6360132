/*
 * Drives the store's HTTP interface from outside, with real requests to a server started for the
 * test, and checks statuses, messages and stored records. A test usually registers an installation
 * first, then sends the id and token it received as headers with each write or query. The
 * fixture's helpers wrap these steps and turn answers into JSON, while tests that need the exact
 * text of an answer use the HTTP client directly. Refusals are checked twice: by the answer, and
 * by comparing the stored records before and after. GoogleTest builds a new fixture for every
 * test, so each has its own server object.
 */
#include <gtest/gtest.h>
#include <httplib.h>

#include <nlohmann/json.hpp>
#include <cstdint>
#include <string>
#include <vector>

#include "support/TestStoreServer.h"

namespace ew::test {
namespace {

using Json = nlohmann::json;

// A status of 0 means that no HTTP answer arrived. The body is a discarded JSON value when the
// answer was not valid JSON.
struct Answer {
    int status = 0;
    Json body;
};

// The two values a registration returns. They belong together: a token counts only with the id it
// was issued for.
struct Key {
    std::string id;
    std::string token;
};

class StoreHttp : public ::testing::Test {
protected:
    // PUT is the only method told apart; any other name is sent as a POST. A null key sends no key
    // headers, which is how registration and the missing-key case are made. If the connection
    // fails, the test is marked as failed and the caller gets a status of 0.
    Answer Call(const std::string& method, const std::string& path, const std::string& body, const Key* key) {
        httplib::Client client(server.url());
        httplib::Headers headers;
        if (key) headers = {{store::kInstallationHeader, key->id}, {store::kTokenHeader, key->token}};
        auto result = method == "PUT" ? client.Put(path, headers, body, "application/json")
                                      : client.Post(path, headers, body, "application/json");
        EXPECT_TRUE(result) << path;
        if (!result) return {};
        // With exceptions turned off, an answer that is not JSON gives a discarded value instead
        // of ending the test, so the caller can still check the status.
        return {result->status, Json::parse(result->body, nullptr, false)};
    }
    // No key is passed, as this call is what creates one. Missing members come back as empty
    // strings, so a later use of the key fails visibly.
    Key Register() {
        const Answer a = Call("POST", "/installations", "{}", nullptr);
        EXPECT_EQ(a.status, 201);
        return {a.body.value("installationId", ""), a.body.value("token", "")};
    }
    // Wraps the fields as {"fields": {...}}, the form a write takes, and returns the new record's
    // id for use in update paths.
    std::string Create(const Key& key, const Json& fields, const std::string& cls = "ScoreRanking") {
        const Answer a = Call("POST", "/classes/" + cls, Json{{"fields", fields}}.dump(), &key);
        EXPECT_EQ(a.status, 201) << a.body.dump();
        return a.body.value("objectId", "");
    }
    // Every record of the class with its fields: what a refused request must leave as it was.
    Json Snapshot(const Key& key) {
        // Sorting by objectId gives two snapshots the same order, so they can be compared as a
        // whole. The time of the last update is part of each entry, so a write that stores the
        // same values again can still be noticed.
        const Answer a =
            Call("POST", "/classes/ScoreRanking/find", R"({"order": [{"field": "objectId"}]})", &key);
        EXPECT_EQ(a.status, 200);
        Json records = Json::array();
        for (const auto& r : a.body["results"])
            records.push_back({r["objectId"], r["fields"], r["updatedAt"]});
        return records;
    }

    // The game's class and one with a field of every type.
    TestStoreServer server{{}, [] {
                               // The function is called on the spot, because the server needs the
                               // complete schema when it is constructed. Writes cannot add classes
                               // later, so "Kinds" has to be in place before any test runs.
                               store::StoreSchema schema = store::DefaultSchema();
                               schema.push_back({"Kinds",
                                                 {{"count", store::FieldType::Int},
                                                  {"rate", store::FieldType::Double},
                                                  {"on", store::FieldType::Bool},
                                                  {"name", store::FieldType::String},
                                                  {"day", store::FieldType::Date}}});
                               return schema;
                           }()};
};

TEST_F(StoreHttp, HealthAnswersWithoutAKey) {
    httplib::Client client(server.url());
    const auto result = client.Get("/health");
    ASSERT_TRUE(result);
    EXPECT_EQ(result->status, 200);
    EXPECT_EQ(Json::parse(result->body)["status"], "ok");
}

TEST_F(StoreHttp, ASecondServerCannotTakeTheSamePort) {
    // The second server shares the first one's store, so the port is the only thing they compete
    // for. The message must name the address and port that could not be used.
    store::StoreHttpServer second(server.store(), store::StoreLimits{});
    std::string error;
    EXPECT_FALSE(second.Start("127.0.0.1", server.port(), &error));
    EXPECT_NE(error.find("cannot listen on 127.0.0.1:" + std::to_string(server.port())), std::string::npos)
        << error;
}

TEST_F(StoreHttp, TokensAreKeptOnlyAsHashes) {
    const Key key = Register();
    EXPECT_EQ(key.token.size(), 64u);
    EXPECT_TRUE(server.store().CheckInstallation(key.id, key.token));
    // Dropping the first character and adding a zero keeps the length at 64, so the refusal is due
    // to the content and not to the size. The result could equal the token only if that consisted
    // of zeros alone.
    EXPECT_FALSE(server.store().CheckInstallation(key.id, key.token.substr(1) + "0"));
    server.Stop();
    // The database file is searched as raw bytes. Finding the id in it shows that the registration
    // really is in this file, which gives the missing token its meaning.
    const std::string file = ReadAll(server.folder() / "store.sqlite3");
    EXPECT_EQ(file.find(key.token), std::string::npos);
    EXPECT_NE(file.find(key.id), std::string::npos);
}

TEST_F(StoreHttp, OnlyTheCreatingInstallationMayUpdateARecord) {
    const Key owner = Register();
    // The second installation is properly registered, so its update must fail with 403 for not
    // owning the record and not with 401 for an unknown key.
    const Key other = Register();
    const std::string id = Create(owner, {{"playername", "ann"}, {"score", 5}, {"cloak", 1}});
    const Json before = Snapshot(owner);

    const Answer refused = Call("PUT", "/classes/ScoreRanking/" + id, R"({"fields": {"score": 99}})", &other);
    EXPECT_EQ(refused.status, 403);
    EXPECT_NE(refused.body.value("error", "").find("another installation"), std::string::npos);
    EXPECT_EQ(Snapshot(owner), before);

    const Answer done =
        Call("PUT", "/classes/ScoreRanking/" + id, R"({"fields": {"score": 99, "cloak": 4}})", &owner);
    ASSERT_EQ(done.status, 200) << done.body.dump();
    EXPECT_EQ(done.body["fields"]["score"], 99);
    EXPECT_EQ(done.body["fields"]["cloak"], 4);
    // The update did not mention this field, so its old value must remain: an update merges into
    // the record and does not replace it.
    EXPECT_EQ(done.body["fields"]["playername"], "ann");
    // The dates are compared as text, which follows time as long as both have the same layout.
    // Equal values are allowed, since both writes may fall within the same millisecond.
    EXPECT_GE(done.body["updatedAt"]["date"].get<std::string>(),
              done.body["createdAt"]["date"].get<std::string>());
}

TEST_F(StoreHttp, BadRequestsGetAClearMessageAndChangeNothing) {
    const Key key = Register();
    const std::string id = Create(key, {{"playername", "ann"}, {"score", 5}});
    const Key stranger{key.id, std::string(64, '0')};
    // The message is only a part of the expected error text, and a null key stands for a request
    // without key headers.
    struct Case {
        const char* method;
        std::string path;
        std::string body;
        const Key* key;
        int status;
        const char* message;
    };
    // Names are matched by case, so "Score" and "Scoreranking" are unknown. An unknown field gives
    // 400 but an unknown class gives 404, as the class is part of the path. A value of 2.5 for an
    // int field is refused and not rounded. The long name has 71680 bytes, more than the 65536 a
    // body may have.
    const Case cases[] = {
        {"POST", "/classes/ScoreRanking/count",
         R"({"where": [{"field": "score", "op": "like", "value": 1}]})", &key, 400, "unknown operator"},
        {"POST", "/classes/ScoreRanking/find", R"({"where": [{"field": "score;", "op": "eq", "value": 1}]})",
         &key, 400, "bad field name"},
        {"POST", "/classes/ScoreRanking/find",
         R"({"where": [{"field": "score", "op": "gt", "value": "ten"}]})", &key, 400,
         "holds int values, not string"},
        {"POST", "/classes/ScoreRanking", R"({"fields": {"score": "high"}})", &key, 400, "holds int values"},
        // The first field is good, the second is wrong: the record does not come to be, nor changes.
        {"POST", "/classes/ScoreRanking", R"({"fields": {"cloak": 1, "score": 2.5}})", &key, 400,
         "holds int values"},
        {"PUT", "/classes/ScoreRanking/" + id, R"({"fields": {"cloak": 1, "score": false}})", &key, 400,
         "holds int values"},
        // Classes and fields are the server's schema; no write defines one.
        {"PUT", "/classes/ScoreRanking/" + id, R"({"fields": {"Score": 1}})", &key, 400,
         "not in the server's schema"},
        {"POST", "/classes/ScoreRanking", R"({"fields": {"cloak": 1, "aaa": 1}})", &key, 400,
         "not in the server's schema"},
        {"POST", "/classes/Scoreranking", R"({"fields": {"score": 1}})", &key, 404,
         "not in the server's schema"},
        {"PUT", "/classes/Poison/" + id, R"({"fields": {"score": 1}})", &key, 404,
         "not in the server's schema"},
        {"POST", "/classes/ScoreRanking", R"({"fields": {"name": ")" + std::string(70 * 1024, 'x') + "\"}}",
         &key, 413, "too large"},
        {"POST", "/classes/Score%20Ranking/count", "{}", &key, 400, "bad class name"},
        {"PUT", "/classes/ScoreRanking/0123", R"({"fields": {"score": 1}})", &key, 400, "bad object id"},
        {"PUT", "/classes/ScoreRanking/0123456789abcdef", R"({"fields": {"score": 1}})", &key, 404,
         "no record"},
        {"POST", "/classes/ScoreRanking", R"({"fields": {"score": 1}})", nullptr, 401,
         "unknown installation"},
        {"POST", "/classes/ScoreRanking", R"({"fields": {"score": 1}})", &stranger, 401,
         "unknown installation"},
        {"POST", "/classes/ScoreRanking/delete", "{}", &key, 404, "no such endpoint"},
    };
    // Taken once, after the one good record was written. All cases share this server, so a change
    // slipping through in one of them shows up in the comparison right after it.
    const Json before = Snapshot(key);
    for (const auto& c : cases) {
        const Answer a = Call(c.method, c.path, c.body, c.key);
        // Paths and bodies are cut short in the failure text, because one body is over 70 KB long.
        EXPECT_EQ(a.status, c.status) << c.path.substr(0, 60) << " " << c.body.substr(0, 80);
        EXPECT_NE(a.body.value("error", "").find(c.message), std::string::npos)
            << c.body.substr(0, 80) << " -> " << a.body.dump().substr(0, 200);
        EXPECT_EQ(Snapshot(key), before) << c.body.substr(0, 80);
    }
    // The refused update must not have brought the class "Poison" into being. The default of -1
    // keeps a missing count apart from a real zero.
    EXPECT_EQ(Call("POST", "/classes/Poison/count", "{}", &key).body.value("count", -1), 0);
}

TEST_F(StoreHttp, TheFirstWriteCannotChooseTheTypes) {
    // Before the game has written anything, a client tries to fix "score" as a string.
    const Key key = Register();
    const Answer poison = Call("POST", "/classes/ScoreRanking", R"({"fields": {"score": "high"}})", &key);
    EXPECT_EQ(poison.status, 400);
    EXPECT_NE(poison.body.value("error", "").find("holds int values"), std::string::npos) << poison.body;
    // The refused string must leave no trace: the integer write still has to succeed, and the
    // comparison with 0 below has to treat the score as a number.
    Create(key, {{"playername", "ann"}, {"score", 12}, {"cloak", 2}});
    const Answer found = Call("POST", "/classes/ScoreRanking/find",
                              R"({"where": [{"field": "score", "op": "gt", "value": 0}]})", &key);
    ASSERT_EQ(found.body["results"].size(), 1u);
    // The extra parentheses are needed, as the macro would otherwise take the commas inside the
    // braces as separators between its arguments.
    EXPECT_EQ(found.body["results"][0]["fields"], (Json{{"playername", "ann"}, {"score", 12}, {"cloak", 2}}));
}

TEST_F(StoreHttp, ARecordReadsBackOnlyTheFieldsItWasGiven) {
    const Key key = Register();
    // Only one field of the class is set. The others must be absent when read back, not present as
    // null, zero or an empty string.
    const std::string id = Create(key, {{"playername", "ann"}});
    const Answer found = Call("POST", "/classes/ScoreRanking/find", "{}", &key);
    ASSERT_EQ(found.body["results"].size(), 1u);
    EXPECT_EQ(found.body["results"][0]["fields"], (Json{{"playername", "ann"}}));
    // An update returns the record as read back: the fields set now and before, none it never had.
    const Answer updated = Call("PUT", "/classes/ScoreRanking/" + id, R"({"fields": {"cloak": 3}})", &key);
    ASSERT_EQ(updated.status, 200) << updated.body;
    EXPECT_EQ(updated.body["fields"], (Json{{"playername", "ann"}, {"cloak", 3}}));
}

TEST_F(StoreHttp, EveryFieldTypeComesBackAsWritten) {
    const Key key = Register();
    // The count is 2^53 + 1, the first whole number a double cannot hold. If it passed through a
    // double on the way it would come back as 9007199254740992. The name mixes quotes, a semicolon
    // and dashes, which would break an SQL text put together by hand.
    const Json fields = {{"count", 9007199254740993},
                         {"rate", 0.25},
                         {"on", true},
                         {"name", "a\"b'c;--"},
                         {"day", {{"date", "2026-12-22T09:30:00.250Z"}}}};
    Create(key, fields, "Kinds");
    const Answer a = Call("POST", "/classes/Kinds/find", "{}", &key);
    ASSERT_EQ(a.status, 200);
    ASSERT_EQ(a.body["results"].size(), 1u);
    EXPECT_EQ(a.body["results"][0]["fields"], fields);
    // An integer is taken for a double field; conditions compare by the field's type.
    Create(key, {{"rate", 2}, {"day", {{"date", "2027-01-01T00:00:00Z"}}}}, "Kinds");
    // Puts the conditions into a count request. The result is -1 when the answer has no count,
    // which cannot be confused with zero matches.
    const auto count = [&](const char* where) {
        return Call("POST", "/classes/Kinds/count", std::string(R"({"where": )") + where + "}", &key)
            .body.value("count", -1);
    };
    // There are two records now, with rates 0.25 and 2, and only the second is at least 1.
    EXPECT_EQ(count(R"([{"field": "rate", "op": "ge", "value": 1}])"), 1);
    // The second record's day equals the limit exactly, so the strict "lt" leaves it out and only
    // the day in 2026 matches.
    EXPECT_EQ(count(R"([{"field": "day", "op": "lt", "value": {"date": "2027-01-01T00:00:00Z"}}])"), 1);
    // The second record has no "on" field at all, and a field that was never set must not match.
    EXPECT_EQ(count(R"([{"field": "on", "op": "eq", "value": true}])"), 1);
    EXPECT_EQ(count(R"([{"field": "name", "op": "eq", "value": "a\"b'c;--"}])"), 1);
    // A field or class nobody wrote matches nothing, and is no error.
    EXPECT_EQ(count(R"([{"field": "nosuchfield", "op": "eq", "value": 1}])"), 0);
    EXPECT_EQ(Call("POST", "/classes/NoSuchClass/count", "{}", &key).body.value("count", -1), 0);
}

TEST_F(StoreHttp, RecordsAreWrittenAsCompactJsonWithKeysInNameOrder) {
    // The answers are written as text, not through a JSON library: each must be the very text
    // nlohmann::json writes for what it reads from it, and read back the fields as written.
    const Key key = Register();
    // The cases cover what a hand-written JSON writer can get wrong: control characters that need
    // escapes next to 0x7f, which does not, UTF-8 sequences of two, three and four bytes, both
    // ends of the 64-bit range, a double with a whole value, exponents, and an empty string.
    const std::vector<Json> cases = {
        {{"name", "quote\" backslash\\ slash/ \b\f\n\r\t \x01\x1f \x7f"}, {"count", INT64_MIN}},
        {{"name", "\xc3\xa9 \xe2\x98\x83 \xf0\x9f\x98\x80"}, {"rate", 2.0}, {"on", false}},
        {{"rate", 0.1}, {"day", {{"date", "1970-01-01T00:00:00.000Z"}}}, {"count", INT64_MAX}, {"on", true}},
        {{"rate", 1e300}, {"name", ""}},
        {{"rate", -2.5e-300}},
    };
    httplib::Client client(server.url());
    const httplib::Headers headers{{store::kInstallationHeader, key.id}, {store::kTokenHeader, key.token}};
    for (const Json& fields : cases) {
        const auto created =
            client.Post("/classes/Kinds", headers, Json{{"fields", fields}}.dump(), "application/json");
        ASSERT_TRUE(created && created->status == 201) << fields.dump();
        const Json record = Json::parse(created->body);
        // nlohmann::json keeps object keys sorted and dump() adds no spaces. The texts are
        // therefore equal only if the server also sorts its keys, leaves out spaces, and writes
        // numbers and escapes in the same way.
        EXPECT_EQ(created->body, record.dump());
        EXPECT_EQ(record["fields"], fields);
        // The records of earlier cases are still in the class, so the search goes by the new
        // record's id and must return exactly one.
        const Json where = {{"where", {{{"field", "objectId"}, {"op", "eq"}, {"value", record["objectId"]}}}}};
        const auto found = client.Post("/classes/Kinds/find", headers, where.dump(), "application/json");
        ASSERT_TRUE(found && found->status == 200) << fields.dump();
        EXPECT_EQ(found->body, Json::parse(found->body).dump());
        // Find must write the record just as the creation did, so the expected text is built from
        // the creation's answer. Json::array makes the list explicit, since braces around a single
        // value can be read as the value itself.
        EXPECT_EQ(found->body, (Json{{"results", Json::array({record})}}.dump()));
    }
}

}  // namespace
}  // namespace ew::test
