// The record store client against a real store on a loopback port: the ranking's queries (top ten
// by score with ties, own rank, name check, raising a score) as the game makes them, with every
// completion delivered in a frame of the World.
#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "platform/cloud/RecordStoreClient.h"
#include "platform/core/ComponentRegistry.h"
#include "platform/core/World.h"
#include "support/TestStoreServer.h"

namespace ew::test {
namespace {

// The one record class that the tests here write and query.
constexpr const char* kRanking = "ScoreRanking";

// Every device talks to one server, so records saved by one are seen by the others. Members are
// destroyed in reverse order: the devices with their worlds first, then the registry those worlds
// were built from, and the server last.
class RecordStoreClientTest : public ::testing::Test {
protected:
    // A device: its own World, installation key and client.
    struct Device {
        explicit Device(const ComponentRegistry& registry, const std::string& url) : world(registry) {
            RecordStoreClientOptions options;
            options.http.serverUrl = url;
            // The world owns the client; the pointer is only a shortcut to it and is valid as long
            // as the world.
            client = &world.AddSystem<RecordStoreClient>(options);
        }
        World world;
        RecordStoreClient* client = nullptr;
    };

    Device& AddDevice() {
        // Held by unique_ptr so that the references given out stay valid when the vector grows;
        // one test holds four of them at once.
        devices_.push_back(std::make_unique<Device>(registry_, server.url()));
        return *devices_.back();
    }

    // Runs frames until every call of the device has completed.
    void Settle(Device& device) {
        // A guard against a call that never completes; normally the loop ends when the outstanding
        // count reaches 0.
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
        while (device.client->Outstanding() > 0 && std::chrono::steady_clock::now() < deadline) {
            // Completions are delivered only within a frame, so waiting without running frames
            // would never bring the count down.
            device.world.Frame(1.0f / 60.0f);
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        // A fatal failure leaves only this function. The caller goes on with whatever result it
        // has, so callers check Ok() themselves.
        ASSERT_EQ(device.client->Outstanding(), 0u) << "calls did not complete";
    }

    // The completion writes to a local variable by reference, which is valid because Settle runs
    // it before this function returns. Find and Count below are used the same way.
    CloudRecord Save(Device& device, const std::string& name, std::int64_t score, std::int64_t cloak) {
        CloudResult<CloudRecord> saved;
        device.client->Create(kRanking, {{"playername", name}, {"score", score}, {"cloak", cloak}},
                              [&](const CloudResult<CloudRecord>& r) { saved = r; });
        Settle(device);
        // The message is evaluated only if the check fails, which is when an error is present.
        EXPECT_TRUE(saved.Ok()) << saved.error->message;
        return saved.value;
    }

    // Asks for positive scores, highest first and equal scores by name, at most ten, and turns
    // each record into text such as "a 12" so that a test can compare the order in one step.
    std::vector<std::string> TopTen(Device& device) {
        CloudResult<std::vector<CloudRecord>> found;
        device.client->Find(kRanking,
                            CloudQuery()
                                .Where("score", CloudOp::Greater, std::int64_t{0})
                                .OrderBy("score", true)
                                .OrderBy("playername")
                                .Limit(10),
                            [&](const CloudResult<std::vector<CloudRecord>>& r) { found = r; });
        Settle(device);
        EXPECT_TRUE(found.Ok());
        std::vector<std::string> rows;
        for (const auto& r : found.value)
            rows.push_back(r.String("playername") + " " + std::to_string(r.Int("score")));
        return rows;
    }

    // The rank shown for a score: the number of records above it, plus one.
    std::int64_t Rank(Device& device, std::int64_t score) {
        CloudResult<std::int64_t> above;
        device.client->Count(kRanking, CloudQuery().Where("score", CloudOp::Greater, score),
                             [&](const CloudResult<std::int64_t>& r) { above = r; });
        Settle(device);
        EXPECT_TRUE(above.Ok());
        // Only strictly higher scores are counted, so equal scores share a rank: with 12, 12 and 9
        // stored, both twelves rank 1 and the nine ranks 3.
        return above.value + 1;
    }

    TestStoreServer server;

private:
    ComponentRegistry registry_;
    std::vector<std::unique_ptr<Device>> devices_;
};

TEST_F(RecordStoreClientTest, TopTenOrdersTiesByNameAndLeavesOutScoreZero) {
    Device& b = AddDevice();
    Device& a = AddDevice();
    Device& c = AddDevice();
    Device& d = AddDevice();
    // "b" is saved before "a" with the same score, so the expected order can't come from the order
    // of saving.
    Save(b, "b", 12, 1);
    Save(a, "a", 12, 2);
    Save(c, "c", 9, 3);
    Save(d, "d", 0, 4);

    EXPECT_EQ(TopTen(a), (std::vector<std::string>{"a 12", "b 12", "c 9"}));
    EXPECT_EQ(Rank(a, 12), 1);
    EXPECT_EQ(Rank(a, 9), 3);
    // Score 0 is not listed, and ranks after every positive score.
    EXPECT_EQ(Rank(d, 0), 4);
}

TEST_F(RecordStoreClientTest, TopTenStopsAtTen) {
    Device& device = AddDevice();
    // Names run through p0 to p2 and scores through 0 to 4, which gives ties at every score.
    // Scores are 0 for i = 5 and i = 10, so ten of the twelve records can be listed.
    for (int i = 1; i <= 12; ++i) Save(device, "p" + std::to_string(i % 3), i % 5, 0);
    const auto rows = TopTen(device);
    // Ten positive scores (the two zeros left out): score down, then name up.
    EXPECT_EQ(rows, (std::vector<std::string>{"p0 4", "p1 4", "p0 3", "p2 3", "p0 2", "p1 2", "p2 2", "p0 1",
                                              "p1 1", "p2 1"}));
    // Now thirteen records have a positive score, so the limit has to cut three; the sevens go to
    // the top, with q0 first by name.
    for (int i = 0; i < 3; ++i) Save(device, "q" + std::to_string(i), 7, 0);
    EXPECT_EQ(TopTen(device).size(), 10u);
    EXPECT_EQ(TopTen(device).front(), "q0 7");
}

TEST_F(RecordStoreClientTest, NameCheckAndRaisingTheOwnScore) {
    Device& ann = AddDevice();
    const CloudRecord mine = Save(ann, "ann", 5, 2);
    EXPECT_EQ(mine.objectId.size(), 16u);

    CloudResult<std::int64_t> taken, free;
    // Both counts are started before any frame runs, so each answer must find its own completion.
    ann.client->Count(kRanking, CloudQuery().Where("playername", CloudOp::Equal, std::string("ann")),
                      [&](const CloudResult<std::int64_t>& r) { taken = r; });
    ann.client->Count(kRanking, CloudQuery().Where("playername", CloudOp::Equal, std::string("bob")),
                      [&](const CloudResult<std::int64_t>& r) { free = r; });
    Settle(ann);
    EXPECT_EQ(taken.value, 1);
    EXPECT_EQ(free.value, 0);

    CloudResult<CloudRecord> raised;
    // Only two fields are sent. The name must survive in the returned record, so an update merges
    // into the record and doesn't replace it.
    ann.client->Update(kRanking, mine.objectId, {{"score", std::int64_t{8}}, {"cloak", std::int64_t{6}}},
                       [&](const CloudResult<CloudRecord>& r) { raised = r; });
    Settle(ann);
    ASSERT_TRUE(raised.Ok()) << raised.error->message;
    EXPECT_EQ(raised.value.Int("score"), 8);
    EXPECT_EQ(raised.value.Int("cloak"), 6);
    EXPECT_EQ(raised.value.String("playername"), "ann");
    // A single row shows that the record was changed in place and no second one was added.
    EXPECT_EQ(TopTen(ann), (std::vector<std::string>{"ann 8"}));
}

TEST_F(RecordStoreClientTest, AnotherInstallationCannotChangeARecord) {
    Device& owner = AddDevice();
    Device& other = AddDevice();
    const CloudRecord record = Save(owner, "ann", 5, 2);
    CloudResult<CloudRecord> refused;
    // The id is correct and the record exists; only the installation differs from the one that
    // created it, so the answer is 403 and the score stays at 5.
    other.client->Update(kRanking, record.objectId, {{"score", std::int64_t{999}}},
                         [&](const CloudResult<CloudRecord>& r) { refused = r; });
    Settle(other);
    ASSERT_FALSE(refused.Ok());
    EXPECT_EQ(refused.error->status, 403);
    EXPECT_EQ(TopTen(owner), (std::vector<std::string>{"ann 5"}));
}

// Game code in a completion may touch the World without locking only if this holds, so both the
// moment and the thread are checked.
TEST_F(RecordStoreClientTest, CompletionsRunOnlyInsideAFrameOnTheMainThread) {
    Device& device = AddDevice();
    bool done = false;
    std::thread::id ranOn;
    device.client->Count(kRanking, CloudQuery(), [&](const CloudResult<std::int64_t>& r) {
        done = r.Ok();
        ranOn = std::this_thread::get_id();
    });
    // However long the answer takes, nothing runs between frames.
    std::this_thread::sleep_for(std::chrono::milliseconds(200));
    EXPECT_FALSE(done);
    Settle(device);
    // The same request that had reported nothing during the pause completes as soon as frames run.
    EXPECT_TRUE(done);
    EXPECT_EQ(ranOn, std::this_thread::get_id());
}

TEST_F(RecordStoreClientTest, AServerThatIsDownGivesAnErrorWithoutStatus) {
    Device& device = AddDevice();
    // The client was built with the address of a running server, so it is the call that fails and
    // not the setup.
    server.Stop();
    CloudResult<std::int64_t> result;
    device.client->Count(kRanking, CloudQuery(), [&](const CloudResult<std::int64_t>& r) { result = r; });
    Settle(device);
    ASSERT_FALSE(result.Ok());
    // Status 0 means that no HTTP answer was received, which sets this case apart from a refusal
    // such as 400 or 403; the message still has to say something.
    EXPECT_EQ(result.error->status, 0);
    EXPECT_FALSE(result.error->message.empty());
}

TEST_F(RecordStoreClientTest, TheServersRefusalReachesTheCaller) {
    Device& device = AddDevice();
    // The saved record gives "score" an integer value. Comparing it with a string is then refused
    // by the server, and its own explanation must arrive in the error message.
    Save(device, "ann", 5, 2);
    CloudResult<std::int64_t> result;
    device.client->Count(kRanking, CloudQuery().Where("score", CloudOp::Greater, std::string("high")),
                         [&](const CloudResult<std::int64_t>& r) { result = r; });
    Settle(device);
    ASSERT_FALSE(result.Ok());
    EXPECT_EQ(result.error->status, 400);
    EXPECT_NE(result.error->message.find("holds int values"), std::string::npos) << result.error->message;
}

}  // namespace
}  // namespace ew::test
