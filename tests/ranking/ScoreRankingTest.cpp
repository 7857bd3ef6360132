// The ranking's queries against the real store: the top ten with ties and without score 0, the own
// rank, the name check, and a save that makes, raises or keeps the name's one record and never
// touches another installation's.
#include <optional>
#include <string>
#include <vector>

#include "ranking/RankingFixture.h"

namespace ew::test {
namespace {

using Outcome = ScoreRanking::SaveOutcome;

class ScoreRankingTest : public RankingFixture {};

TEST_F(ScoreRankingTest, TopTenByScoreThenNameWithoutZeroAndSharedRanks) {
    Device& d = AddDevice();
    // The name b is saved before a, so a coming first in the result shows that ties are ordered by
    // name and not by time of saving.
    for (const auto& [name, score] : std::vector<std::pair<std::string, int>>{{"b", 12}, {"a", 12}, {"c", 9}, {"zero", 0}})
        ASSERT_EQ(Save(d, 1, name, score).outcome, Outcome::Created) << name;
    // Nine more records make twelve with a positive score. After a, b and c only seven places are
    // left, so p7 and p8 fall outside the ten.
    for (int i = 0; i < 9; ++i) ASSERT_EQ(Save(d, 2, "p" + std::to_string(i), 5).outcome, Outcome::Created);

    std::optional<std::vector<RankingRow>> top;
    // The callback writes to a local by reference, so Settle has to run before that local goes out
    // of scope. An empty optional afterwards means the query failed or did not answer.
    d.ranking->Top([&](std::optional<std::vector<RankingRow>> rows) { top = std::move(rows); });
    Settle(d);
    ASSERT_TRUE(top.has_value());
    std::vector<std::string> names;
    for (const RankingRow& row : *top) names.push_back(row.playername + ":" + std::to_string(row.score));
    EXPECT_EQ(names, (std::vector<std::string>{"a:12", "b:12", "c:9", "p0:5", "p1:5", "p2:5", "p3:5", "p4:5",
                                               "p5:5", "p6:5"}));

    // Equal scores share a rank; score 0 comes after every positive one.
    const std::pair<int, std::int64_t> ranks[] = {{13, 1}, {12, 1}, {9, 3}, {5, 4}, {4, 13}, {0, 13}};
    // A rank is one more than the number of records with a strictly higher score. For 9 only a and
    // b are higher, giving 3; for 5 there are three, giving 4. Both 4 and 0 have all twelve
    // positive records above them, giving 13. The score asked for needs no record of its own, as
    // 13 and 4 show.
    for (const auto& [score, expected] : ranks) {
        std::optional<std::int64_t> rank;
        d.ranking->RankOf(score, [&](std::optional<std::int64_t> r) { rank = r; });
        Settle(d);
        EXPECT_EQ(rank, expected) << "score " << score;
    }
}

TEST_F(ScoreRankingTest, SaveMakesTheNamesRecordOnceAndOnlyRaisesIt) {
    Device& d = AddDevice();
    const ScoreRanking::SaveResult made = Save(d, 3, "ann", 5);
    ASSERT_EQ(made.outcome, Outcome::Created);
    EXPECT_FALSE(made.objectId.empty());
    // Both calls pass cloak 4, yet the record still holds cloak 3 below. The cloak is written only
    // together with a higher score.
    EXPECT_EQ(Save(d, 4, "ann", 5).outcome, Outcome::Unchanged);
    EXPECT_EQ(Save(d, 4, "ann", 2).outcome, Outcome::Unchanged);
    std::vector<CloudRecord> records = RecordsNamed(d, "ann");
    ASSERT_EQ(records.size(), 1u);
    EXPECT_EQ(records[0].Int("score"), 5);
    EXPECT_EQ(records[0].Int("cloak"), 3);

    const ScoreRanking::SaveResult raised = Save(d, 7, "ann", 9);
    EXPECT_EQ(raised.outcome, Outcome::Raised);
    // The same id shows that the raise updated the record in place instead of replacing it, so an
    // id kept by the device stays valid.
    EXPECT_EQ(raised.objectId, made.objectId);
    records = RecordsNamed(d, "ann");
    ASSERT_EQ(records.size(), 1u);
    EXPECT_EQ(records[0].Int("score"), 9);
    EXPECT_EQ(records[0].Int("cloak"), 7);

    // Only the exact name is taken.
    for (const auto& [name, free] : std::vector<std::pair<std::string, bool>>{{"ann", false}, {"Ann", true}, {"an", true}, {"ann ", true}}) {
        // Case, a shorter prefix and a trailing space each make a different name, so the lookup
        // neither trims nor folds what it is given.
        std::optional<bool> answer;
        d.ranking->IsNameFree(name, [&](std::optional<bool> a) { answer = a; });
        Settle(d);
        EXPECT_EQ(answer, free) << "'" << name << "'";
    }
}

TEST_F(ScoreRankingTest, AnotherInstallationsRecordIsLeftAsItIs) {
    Device& first = AddDevice();
    ASSERT_EQ(Save(first, 1, "ann", 5).outcome, Outcome::Created);
    // AddDevice gives this device a new installation key, and that alone makes it a stranger to
    // the record.
    Device& other = AddDevice();
    // The score of 9 would be a raise for the owner, so the refusal comes from ownership and not
    // from the score.
    EXPECT_EQ(Save(other, 2, "ann", 9).outcome, Outcome::NotOwner);
    // A lower score needs no change, whoever asks.
    EXPECT_EQ(Save(other, 2, "ann", 3).outcome, Outcome::Unchanged);
    const std::vector<CloudRecord> records = RecordsNamed(first, "ann");
    ASSERT_EQ(records.size(), 1u);
    EXPECT_EQ(records[0].Int("score"), 5);
    EXPECT_EQ(records[0].Int("cloak"), 1);
}

TEST_F(ScoreRankingTest, AStoreThatIsGoneIsAFailure) {
    Device& d = AddDevice();
    // The store stops only after the device is built, so the client has a valid address and its
    // calls fail on the connection.
    server.Stop();
    EXPECT_EQ(Save(d, 1, "ann", 5).outcome, Outcome::Failed);
    // Both answers start with a value, so the empty optional expected below can only come from the
    // callback. A callback that did not run would leave true and 1 behind.
    std::optional<bool> free = true;
    d.ranking->IsNameFree("ann", [&](std::optional<bool> a) { free = a; });
    std::optional<std::int64_t> rank = 1;
    d.ranking->RankOf(5, [&](std::optional<std::int64_t> r) { rank = r; });
    // One wait covers both calls. It also shows that failed calls leave the outstanding count,
    // otherwise this would run into the time limit.
    Settle(d);
    EXPECT_EQ(free, std::nullopt);
    EXPECT_EQ(rank, std::nullopt);
}

}  // namespace
}  // namespace ew::test
