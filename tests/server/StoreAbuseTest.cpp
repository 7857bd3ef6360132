// The store's HTTP front against clients that do not play fair: slow senders, floods from one
// address, malformed heads, registrations in bulk, and a storage that fails.
#include <gtest/gtest.h>
#include <httplib.h>

#include <nlohmann/json.hpp>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "server/RawHttp.h"
#include "support/TestStoreServer.h"

namespace ew::test {
namespace {

using Json = nlohmann::json;
using namespace std::chrono_literals;

std::string Source(int i) {
    return "127.0.0." + std::to_string(i);
}

// Both the connection settings and the registration rate travel in one options object. A test that
// is not about registrations leaves the rate at 30 per minute.
store::StoreHttpOptions WithFront(http::HttpFrontOptions front, double registrationsPerMinute = 30) {
    store::StoreHttpOptions options;
    options.front = front;
    options.registrationsPerMinute = registrationsPerMinute;
    return options;
}

TEST(StoreAbuse, TwoHundredSlowClientsLeaveTheOthersAnswered) {
    TestStoreServer server;
    // Ten addresses with twenty connections each, every one part-way through its request head.
    std::vector<RawHttp> slow;
    for (int i = 0; i < 200; ++i) {
        slow.emplace_back(Source(2 + i / 20).c_str(), server.port());
        ASSERT_TRUE(slow.back().Open()) << i;
        // The text stops inside the name of the Host header. The later "s" and "t: x" complete it,
        // so the pieces have to be sent in exactly this order to form a valid head.
        ASSERT_TRUE(slow.back().Send("POST /installations HTTP/1.1\r\nHo"));
    }
    // One more byte on every connection shows that all 200 can still be written to while the
    // server waits for the rest.
    for (auto& s : slow) EXPECT_TRUE(s.Send("s"));

    httplib::Client client(server.url());
    const auto health = client.Get("/health");
    ASSERT_TRUE(health);
    EXPECT_EQ(health->status, 200);
    // The registration supplies the id and token that the find below must carry, so a prompt
    // client goes through the whole sequence while the slow ones hold their connections.
    const auto registered = client.Post("/installations", "{}", "application/json");
    ASSERT_TRUE(registered);
    EXPECT_EQ(registered->status, 201);
    const Json key = Json::parse(registered->body);
    const httplib::Headers headers = {{store::kInstallationHeader, key["installationId"]},
                                      {store::kTokenHeader, key["token"]}};
    const auto found = client.Post("/classes/ScoreRanking/find", headers, "{}", "application/json");
    ASSERT_TRUE(found);
    EXPECT_EQ(found->status, 200) << found->body;
    // The slow ones are still waited for: within their time they may finish.
    ASSERT_TRUE(slow.front().Send("t: x\r\nContent-Length: 2\r\n\r\n{}"));
    // The completed request is a registration with the two-byte body "{}", hence 201 and not 200.
    EXPECT_EQ(RawHttp::Status(slow.front().Read()), 201);
}

TEST(StoreAbuse, ARequestThatDoesNotArriveInTimeIsClosed) {
    http::HttpFrontOptions front;
    // The limit covers the request as a whole. The head below has 242 bytes, which at 50 ms each
    // would need about 12 seconds, so 300 ms runs out after roughly six of them. The head also
    // lacks its closing blank line and could not count as complete even if all of it were sent.
    front.requestTimeoutMs = 300;
    TestStoreServer server({}, store::DefaultSchema(), WithFront(front));
    RawHttp slow("127.0.0.1", server.port());
    ASSERT_TRUE(slow.Open());
    // One byte every 50 ms: each is new data, yet the request as a whole is late.
    const std::string head = "GET /health HTTP/1.1\r\nHost: x\r\nX-Padding: " + std::string(200, 'p');
    bool closed = false;
    for (char c : head) {
        // A failed send and a close seen while waiting both mean that the server has ended the
        // connection. The wait is also what spaces the bytes out.
        if (!slow.Send(std::string(1, c)) || slow.ClosedWithin(50ms)) {
            closed = true;
            break;
        }
    }
    // If the loop already saw the close, the second half is not evaluated. Otherwise the server
    // gets five more seconds to act.
    EXPECT_TRUE(closed || slow.ClosedWithin(5s));
    // An idle keep-alive connection goes too, and a prompt client is served as before.
    httplib::Client client(server.url());
    const auto health = client.Get("/health");
    ASSERT_TRUE(health);
    EXPECT_EQ(health->status, 200);
}

TEST(StoreAbuse, OneAddressHoldsAtMostItsShareOfConnections) {
    http::HttpFrontOptions front;
    // A small cap keeps the test short: four connections fill it and the fifth is one too many.
    front.maxConnectionsPerAddress = 4;
    TestStoreServer server({}, store::DefaultSchema(), WithFront(front));
    std::vector<RawHttp> held;
    for (int i = 0; i < 4; ++i) held.emplace_back("127.0.0.2", server.port());
    // The cap is counted as connections are accepted: a request on the last one shows all four are in.
    ASSERT_TRUE(held.back().Send("GET /health HTTP/1.1\r\n\r\n"));
    EXPECT_EQ(RawHttp::Status(held.back().Read()), 200);

    RawHttp fifth("127.0.0.2", server.port());
    // The fifth client reads without having sent anything, so the refusal has to come from the
    // connection itself and not in answer to a request.
    const std::string refused = fifth.Read();
    EXPECT_EQ(RawHttp::Status(refused), 503) << refused;
    EXPECT_NE(refused.find("too many connections from this address"), std::string::npos) << refused;

    // The first address is still at its cap here. An answer to a second address shows that the
    // count is kept for each address and not for the server as a whole.
    RawHttp other("127.0.0.3", server.port());
    ASSERT_TRUE(other.Send("GET /health HTTP/1.1\r\n\r\n"));
    EXPECT_EQ(RawHttp::Status(other.Read()), 200);

    // A place given back is free again.
    held.pop_back();
    bool admitted = false;
    // The server learns of the closed connection in its own time, so the first attempts may still
    // be refused. Fifty attempts with 20 ms between them allow about a second before the test
    // fails.
    for (int attempt = 0; attempt < 50 && !admitted; ++attempt) {
        RawHttp again("127.0.0.2", server.port());
        // The result of the send is not checked, because a refused connection may already be
        // closed by then. The status read next decides.
        again.Send("GET /health HTTP/1.1\r\n\r\n");
        admitted = RawHttp::Status(again.Read()) == 200;
        if (!admitted) std::this_thread::sleep_for(20ms);
    }
    EXPECT_TRUE(admitted);
}

TEST(StoreAbuse, MalformedHeadsAreRefusedAndClosed) {
    TestStoreServer server;
    struct Case {
        const char* name;
        std::string request;
        int status;
    };
    // The 65537 case sends no body at all, so the declared length alone must bring the 413. The
    // last case never sends the blank line that ends a head, so the 431 has to come from the size
    // received so far and cannot wait for the end.
    const Case cases[] = {
        {"unknown version", "GET /health HTTP/2.0\r\n\r\n", 400},
        {"no version", "GET /health\r\n\r\n", 400},
        {"header without colon", "GET /health HTTP/1.1\r\nHost x\r\n\r\n", 400},
        {"chunked body", "POST /installations HTTP/1.1\r\nTransfer-Encoding: chunked\r\n\r\n", 411},
        {"bad length", "POST /installations HTTP/1.1\r\nContent-Length: 12x\r\n\r\n", 400},
        {"body one past the limit", "POST /installations HTTP/1.1\r\nContent-Length: 65537\r\n\r\n", 413},
        {"head too long", "GET /health HTTP/1.1\r\nX-Long: " + std::string(9000, 'a') + "\r\n\r\n", 431},
        {"head that never ends", "GET /health HTTP/1.1\r\nX-Long: " + std::string(9000, 'a'), 431},
    };
    for (const auto& c : cases) {
        RawHttp raw("127.0.0.1", server.port());
        ASSERT_TRUE(raw.Send(c.request)) << c.name;
        const std::string answer = raw.Read();
        EXPECT_EQ(RawHttp::Status(answer), c.status) << c.name << ": " << answer.substr(0, 200);
        EXPECT_NE(answer.find("{\"error\":"), std::string::npos) << c.name;
        // After a head that cannot be understood there is no telling where the next request would
        // begin, so the connection must not be used again.
        EXPECT_TRUE(raw.ClosedWithin(5s)) << c.name;
    }
    // A body exactly at the limit is read whole (and then judged by the store).
    RawHttp raw("127.0.0.1", server.port());
    // This is the counterpart of the 65537 case above: 65536 is the largest length taken. The body
    // is nothing but spaces, and the registration still succeeds.
    ASSERT_TRUE(
        raw.Send("POST /installations HTTP/1.1\r\nContent-Length: 65536\r\n\r\n" + std::string(65536, ' ')));
    EXPECT_EQ(RawHttp::Status(raw.Read()), 201);
}

TEST(StoreAbuse, PipelinedRequestsAreAnsweredInOrder) {
    TestStoreServer server;
    RawHttp raw("127.0.0.1", server.port());
    // Both requests leave in one write, so the second is already waiting while the first is
    // answered.
    ASSERT_TRUE(raw.Send("GET /health HTTP/1.1\r\n\r\nGET /nothing HTTP/1.1\r\n\r\n"));
    // Each read takes one answer and leaves the next for the following call. The two paths give
    // different statuses, 200 and 404, so answers in the wrong order would show.
    EXPECT_EQ(RawHttp::Status(raw.Read()), 200);
    EXPECT_EQ(RawHttp::Status(raw.Read()), 404);
    // Connection: close ends the connection after the answer.
    ASSERT_TRUE(raw.Send("GET /health HTTP/1.1\r\nConnection: close\r\n\r\n"));
    EXPECT_EQ(RawHttp::Status(raw.Read()), 200);
    EXPECT_TRUE(raw.ClosedWithin(5s));
}

TEST(StoreAbuse, RegistrationsAreLimitedPerAddress) {
    TestStoreServer server({}, store::DefaultSchema(), WithFront({}, 3));
    // Every call opens a connection of its own, so a limit that is reached must belong to the
    // address and not to a connection.
    const auto registerFrom = [&](const char* source) {
        RawHttp raw(source, server.port());
        raw.Send("POST /installations HTTP/1.1\r\nContent-Length: 2\r\n\r\n{}");
        return raw.Read();
    };
    // Three registrations use up the allowance of 3, the fourth gets 429, and a different address
    // still gets 201.
    for (int i = 0; i < 3; ++i) EXPECT_EQ(RawHttp::Status(registerFrom("127.0.0.2")), 201) << i;
    const std::string refused = registerFrom("127.0.0.2");
    EXPECT_EQ(RawHttp::Status(refused), 429);
    EXPECT_NE(refused.find("too many registrations"), std::string::npos) << refused;
    EXPECT_EQ(RawHttp::Status(registerFrom("127.0.0.3")), 201);
}

// A storage whose every call fails the way a full disk or a broken file would.
class FailingStore : public store::RecordStore {
public:
    store::Installation RegisterInstallation() override {
        throw std::runtime_error("sqlite: disk I/O error");
    }
    // The key has to be accepted, or the request would end at the key check and never reach the
    // write that throws.
    bool CheckInstallation(const std::string&, const std::string&) override { return true; }
    std::vector<store::Record> CreateMany(const std::string&, const std::vector<store::RecordWrite>&,
                                          const std::string&) override {
        // The test below looks for this text in the log and for the word "disk" in the answer, so
        // a change here has to be made there too.
        throw std::runtime_error("sqlite: database or disk is full");
    }
    store::Record Update(const std::string&, const std::string&, const store::RecordWrite&,
                         const std::string&) override {
        throw std::runtime_error("sqlite: disk I/O error");
    }
    std::int64_t Count(const std::string&, const store::FindQuery&) override { return 0; }
    std::vector<store::Record> Find(const std::string&, const store::FindQuery&) override { return {}; }
    int AddEvents(const std::string&, const std::vector<store::AnalyticsEvent>&) override { return 0; }
    std::vector<std::pair<std::string, std::int64_t>> EventCounts() override { return {}; }
};

TEST(StoreAbuse, AStorageFailureIsA500WithAClearMessageAndALogLine) {
    FailingStore failing;
    store::StoreHttpServer http(failing, {});
    std::string error;
    // Port 0 lets the system pick a free port, and Port() then tells the client which one it was.
    ASSERT_TRUE(http.Start("127.0.0.1", 0, &error)) << error;
    httplib::Client client("127.0.0.1", http.Port());
    const httplib::Headers headers = {{store::kInstallationHeader, "0123456789abcdef"},
                                      {store::kTokenHeader, "t"}};
    // The capture has to start before the request, since the log line is written while the request
    // is handled. The server is stopped before the captured text is taken.
    testing::internal::CaptureStderr();
    const auto created =
        client.Post("/classes/ScoreRanking", headers, R"({"fields": {"score": 1}})", "application/json");
    http.Stop();
    const std::string log = testing::internal::GetCapturedStderr();
    ASSERT_TRUE(created);
    EXPECT_EQ(created->status, 500);
    const Json body = Json::parse(created->body, nullptr, false);
    EXPECT_NE(body.value("error", "").find("storage error"), std::string::npos) << created->body;
    EXPECT_EQ(created->body.find("disk"), std::string::npos) << "the detail stays in the log";
    EXPECT_NE(log.find("storage error: sqlite: database or disk is full"), std::string::npos) << log;
}

}  // namespace
}  // namespace ew::test
