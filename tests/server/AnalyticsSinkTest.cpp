/*
 * Posts analytics batches to a test store server over HTTP and reads the totals back as report
 * text taken straight from the store. Each test gets its own fixture, with its own server and a
 * newly registered installation whose id and token go with the requests.
 */
#include <gtest/gtest.h>
#include <httplib.h>

#include <nlohmann/json.hpp>
#include <sstream>

#include "AnalyticsReport.h"
#include "support/TestStoreServer.h"

namespace ew::test {
namespace {

using Json = nlohmann::json;

class AnalyticsSink : public ::testing::Test {
protected:
    httplib::Result Post(const std::string& body) {
        httplib::Client client(server.url());
        const httplib::Headers headers{{store::kInstallationHeader, key.id},
                                       {store::kTokenHeader, key.token}};
        return client.Post("/analytics/events", headers, body, "application/json");
    }
    std::string Report() {
        std::ostringstream out;
        server::WriteAnalyticsReport(server.store(), out);
        return out.str();
    }
    static std::string Event(const std::string& id, const std::string& token) {
        return Json{{"id", id}, {"token", token}, {"time", "2026-12-22T09:30:00.000Z"}}.dump();
    }

    TestStoreServer server;
    // Declared after server because members are initialised in this order and the key comes from
    // the server's store.
    store::Installation key = server.store().RegisterInstallation();
};

TEST_F(AnalyticsSink, ABatchSentTwiceCountsOnce) {
    const std::string batch = R"({"events": [)" + Event("1", "ab12cd") + "," + Event("2", "ab12cd") + "," +
                              Event("3", "zz9999") + "]}";
    auto first = Post(batch);
    ASSERT_TRUE(first);
    EXPECT_EQ(first->status, 200);
    EXPECT_EQ(Json::parse(first->body)["stored"], 3);
    // The device resends when the confirmation was lost: accepted again, stored once.
    auto again = Post(batch);
    ASSERT_TRUE(again);
    EXPECT_EQ(Json::parse(again->body)["accepted"], 3);
    EXPECT_EQ(Json::parse(again->body)["stored"], 0);
    // Events 1 and 2 share a token and still count as two, so the id, not the token, marks a
    // repeat.
    EXPECT_EQ(Report(), "ab12cd 2\nzz9999 1\ntotal 3\n");
}

TEST_F(AnalyticsSink, ABadEventRefusesTheWholeBatch) {
    auto refused = Post(R"({"events": [)" + Event("1", "ab12cd") + "," + Event("2", "not a token") + "]}");
    ASSERT_TRUE(refused);
    EXPECT_EQ(refused->status, 400);
    // The index counts from 0, so events[1] is the second event; the good first one is not stored
    // either.
    EXPECT_NE(Json::parse(refused->body)["error"].get<std::string>().find("events[1]"), std::string::npos);
    EXPECT_EQ(Report(), "total 0\n");
}

}  // namespace
}  // namespace ew::test
