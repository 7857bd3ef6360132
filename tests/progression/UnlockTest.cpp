/*
 * Stores counters in a seeded world, runs the unlock checks and compares three results: the
 * characters or modes returned, the analytics events sent, and the list a second store object
 * reads from disk. The fixture tests start from a new world with a seeded character list, and
 * events from that set-up are cut away by a starting count. Parameter tables carry the counter and
 * mode cases. The remaining tests cover a repeated check, a missing list, unknown types and the
 * event lookup, which needs no world. Counters have to be stored before a check runs, or it sees
 * the old progress.
 */
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "ProgressionFixture.h"
#include "foundation/SaveConst.h"
#include "progression/CharacterCatalog.h"
#include "progression/Unlock.h"
#include "services/AnalyticsConst.h"

namespace ew {
namespace {

class UnlockTest : public test::ProgressionFixture {
protected:
    // The order matters: the base makes the world that Seed fills, and the count is taken last so
    // that events sent while building or seeding stay out of the expectations.
    void SetUp() override {
        ProgressionFixture::SetUp();
        CharacterCatalog::Seed(*world_);
        seedEvents_ = Events().size();
    }
    // Returns the events sent after set-up, in sending order. The begin offset stays valid only
    // while the recorder's list grows; a shorter list would put it past the end.
    std::vector<std::string> UnlockEvents() const {
        auto sent = Events();
        return {sent.begin() + static_cast<std::ptrdiff_t>(seedEvents_), sent.end()};
    }

    std::size_t seedEvents_ = 0;
};

template <class T, class F>
std::vector<int> Numbers(const std::vector<T>& list, F number) {
    std::vector<int> numbers;
    for (const T& item : list) numbers.push_back(number(item));
    return numbers;
}
std::vector<int> CharNos(const std::vector<CloakCharacter>& list) {
    return Numbers(list, [](const CloakCharacter& c) { return c._charNo; });
}
std::vector<int> ModeNos(const std::vector<Mode>& list) {
    return Numbers(list, [](const Mode& m) { return m._modeNo; });
}

// One row of the table. The unlocked and events lists are compared in order, not as sets. The name
// becomes part of the test's name, so it has to be unique and made of letters, digits or
// underscores.
struct CounterCase {
    std::string name;
    std::vector<std::pair<std::string, int>> counters;
    std::string checkType;
    std::vector<int> unlocked;
    std::vector<std::string> events;
};
// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of
// CounterCase. Failures then print the case name instead of the object's raw bytes.
void PrintTo(const CounterCase& c, std::ostream* os) {
    *os << c.name;
}

// WithParamInterface adds only the parameter. TestWithParam would bring in a second testing::Test
// base beside the one the fixture already has.
class UnlockCounterTest : public UnlockTest, public testing::WithParamInterface<CounterCase> {};

TEST_P(UnlockCounterTest, UnlocksTheReachedCharactersInOrderWithTheirEvents) {
    const CounterCase& c = GetParam();
    for (const auto& [key, value] : c.counters) Save().SetInt(key, value);

    const auto unlocked = Unlock(*world_, c.checkType).UnlockCheck();

    EXPECT_EQ(CharNos(unlocked), c.unlocked);
    EXPECT_EQ(UnlockEvents(), c.events);
    for (const CloakCharacter& chara : unlocked) EXPECT_TRUE(chara._unlockState);
    // Reading through a second store object proves the unlock was written to the file and not just
    // changed in memory. An absent list falls back to the empty default and stops at the size
    // check, before the indexing below.
    const auto stored = OnDisk()->GetList(SaveConst::KEY_CHARACTER, std::vector<CloakCharacter>{});
    ASSERT_EQ(stored.size(), 36u);
    // The character number doubles as the index here, so the stored list has to keep the
    // catalogue's order, starting at 0.
    for (int no : c.unlocked) EXPECT_TRUE(stored[static_cast<std::size_t>(no)]._unlockState) << no;
}

const std::string kPlay = Unlock::PLAY;
const std::string kLogin = Unlock::LOGIN_BONUS;

// The rows sit just below, at and past the unlock points. Stage 11 passes the point of 10 and
// unlocks character 1, but sends nothing because no stage event belongs to 11. Login day 60 sends
// all eight login events, so those go by each character's point, as score events do. The last row
// shows that a login check also covers the play counters, while a play check ignores login days.
// Its result leaves out 0 and 24 to 27, and its stage, entry and win unlocks send no event at
// 100000.
INSTANTIATE_TEST_SUITE_P(
    Counters, UnlockCounterTest,
    testing::Values(
        CounterCase{"NothingReached", {}, kPlay, {}, {}},
        CounterCase{"StageJustBelow", {{SaveConst::KEY_REACH_STAGE, 9}}, kPlay, {}, {}},
        CounterCase{
            "StageAtPoint", {{SaveConst::KEY_REACH_STAGE, 10}}, kPlay, {1}, {AnalyticsConst::KEY_002}},
        // Stage events test the counter, so two unlocks at 20 both send the event of 20.
        CounterCase{"StageTwoAtOnce",
                    {{SaveConst::KEY_REACH_STAGE, 20}},
                    kPlay,
                    {1, 2},
                    {AnalyticsConst::KEY_003, AnalyticsConst::KEY_003}},
        CounterCase{"StageBetweenEvents", {{SaveConst::KEY_REACH_STAGE, 11}}, kPlay, {1}, {}},
        CounterCase{"EntriesJustBelow", {{SaveConst::KEY_VSENTRY, 99}}, kPlay, {}, {}},
        CounterCase{
            "EntriesAtPoint", {{SaveConst::KEY_VSENTRY, 100}}, kPlay, {12}, {AnalyticsConst::KEY_013}},
        CounterCase{"WinsAtPoint", {{SaveConst::KEY_VSWIN, 50}}, kPlay, {16}, {AnalyticsConst::KEY_017}},
        // Score events test the character's point, so a jump past it still sends one.
        CounterCase{"ScoreJumpPast", {{SaveConst::KEY_SCORE, 101}}, kPlay, {20}, {AnalyticsConst::KEY_021}},
        CounterCase{"ScoreTwo",
                    {{SaveConst::KEY_SCORE, 300}},
                    kPlay,
                    {20, 21},
                    {AnalyticsConst::KEY_021, AnalyticsConst::KEY_022}},
        CounterCase{"LoginDaysIgnoredInPlay", {{SaveConst::KEY_TOTAL_LOGIN_DAY, 60}}, kPlay, {}, {}},
        CounterCase{"LoginDayJustBelow", {{SaveConst::KEY_TOTAL_LOGIN_DAY, 6}}, kLogin, {}, {}},
        CounterCase{"LoginDayAtPoint",
                    {{SaveConst::KEY_TOTAL_LOGIN_DAY, 7}},
                    kLogin,
                    {28},
                    {AnalyticsConst::KEY_044}},
        CounterCase{"AllLoginDays",
                    {{SaveConst::KEY_TOTAL_LOGIN_DAY, 60}},
                    kLogin,
                    {28, 29, 30, 31, 32, 33, 34, 35},
                    {AnalyticsConst::KEY_044, AnalyticsConst::KEY_045, AnalyticsConst::KEY_046,
                     AnalyticsConst::KEY_047, AnalyticsConst::KEY_048, AnalyticsConst::KEY_049,
                     AnalyticsConst::KEY_050, AnalyticsConst::KEY_051}},
        // Bought characters never unlock here, whatever the counters hold.
        CounterCase{"CoinsNeverUnlock",
                    {{SaveConst::KEY_COIN, 1000000},
                     {SaveConst::KEY_REACH_STAGE, 100000},
                     {SaveConst::KEY_VSENTRY, 100000},
                     {SaveConst::KEY_VSWIN, 100000},
                     {SaveConst::KEY_SCORE, 100000},
                     {SaveConst::KEY_TOTAL_LOGIN_DAY, 100000}},
                    kLogin,
                    {1,  2,  3,  4,  5,  6,  7,  8,  9,  10, 11, 12, 13, 14, 15, 16,
                     17, 18, 19, 20, 21, 22, 23, 28, 29, 30, 31, 32, 33, 34, 35},
                    {AnalyticsConst::KEY_021, AnalyticsConst::KEY_022, AnalyticsConst::KEY_023,
                     AnalyticsConst::KEY_024, AnalyticsConst::KEY_044, AnalyticsConst::KEY_045,
                     AnalyticsConst::KEY_046, AnalyticsConst::KEY_047, AnalyticsConst::KEY_048,
                     AnalyticsConst::KEY_049, AnalyticsConst::KEY_050, AnalyticsConst::KEY_051}}),
    [](const testing::TestParamInfo<CounterCase>& param) { return param.param.name; });

TEST_F(UnlockTest, ARepeatedCheckWithoutNewProgressReturnsNothing) {
    Save().SetInt(SaveConst::KEY_REACH_STAGE, 30);
    // Stage 30 reaches the points of three characters. The size is asserted so that the empty
    // second result means already unlocked, not out of reach.
    ASSERT_EQ(Unlock(*world_, kPlay).UnlockCheck().size(), 3u);
    const auto sent = UnlockEvents();

    // A new Unlock object runs the second check, so what stops a repeat has to be the state kept
    // in the world, not a member of the first object.
    EXPECT_TRUE(Unlock(*world_, kPlay).UnlockCheck().empty());
    EXPECT_EQ(UnlockEvents(), sent);
}

// The stage counter is high enough to unlock many seeded characters, so the empty result comes
// from the missing list alone. The check does not seed the catalogue again.
TEST_F(UnlockTest, AMissingListUnlocksNothingAndStoresAnEmptyList) {
    Save().Remove(SaveConst::KEY_CHARACTER);
    Save().SetInt(SaveConst::KEY_REACH_STAGE, 100);

    EXPECT_TRUE(Unlock(*world_, kPlay).UnlockCheck().empty());
    // The fallback text tells a key that is still absent from one that holds an empty list. The
    // list is stored as an object with its items under target.
    EXPECT_EQ(OnDisk()->GetString(SaveConst::KEY_CHARACTER, "missing"), R"({"target":[]})");
}

TEST_F(UnlockTest, AnUnknownUnlockTypeNeverUnlocks) {
    // The rows carry the types 9 and 0, outside the known 1 to 6. A login check is used because it
    // covers the play types too, so neither row is skipped merely for the kind of check.
    Save().SetList(SaveConst::KEY_CHARACTER, std::vector<CloakCharacter>{{0, "A", 0, "common", false, 9, 0},
                                                                         {1, "B", 0, "common", false, 0, 0}});
    EXPECT_TRUE(Unlock(*world_, kLogin).UnlockCheck().empty());
}

struct ModeCase {
    int reach;
    std::vector<int> unlocked;
};

class UnlockModeTest : public UnlockTest, public testing::WithParamInterface<ModeCase> {};

// Mode points are tested against the stage counter: 9 unlocks nothing, 10 and 49 unlock mode 1,
// and 50 unlocks modes 1 and 2. As with characters, the number is the index into the stored list.
TEST_P(UnlockModeTest, UnlocksTheModesWhosePointIsReachedAndStoresThem) {
    Save().SetInt(SaveConst::KEY_REACH_STAGE, GetParam().reach);

    EXPECT_EQ(ModeNos(Unlock(*world_, kPlay).UnlockCheckMode()), GetParam().unlocked);

    const auto stored = OnDisk()->GetList(SaveConst::KEY_MODE, std::vector<Mode>{});
    ASSERT_EQ(stored.size(), 3u);
    for (int no : GetParam().unlocked) EXPECT_TRUE(stored[static_cast<std::size_t>(no)]._unlockState);
    EXPECT_EQ(UnlockEvents(), std::vector<std::string>{}) << "modes send no event";
}

INSTANTIATE_TEST_SUITE_P(Reach, UnlockModeTest,
                         testing::Values(ModeCase{9, {}}, ModeCase{10, {1}}, ModeCase{49, {1}},
                                         ModeCase{50, {1, 2}}));

// The comparisons are between addresses, so the lookup has to return a pointer to the constant
// itself, not to a copy, and null when there is no event. The type and the point have to match
// together: 50 has an event for wins (type 3) but none for entries (type 2). Day 61 is one past a
// login point and gets none.
TEST(UnlockEventTest, OnlyTheCataloguePointsOfEachTypeHaveAnEvent) {
    EXPECT_EQ(Unlock::UnlockEvent(1, 95), &AnalyticsConst::KEY_011);
    EXPECT_EQ(Unlock::UnlockEvent(1, 100), &AnalyticsConst::KEY_012);
    EXPECT_EQ(Unlock::UnlockEvent(3, 500), &AnalyticsConst::KEY_020);
    EXPECT_EQ(Unlock::UnlockEvent(4, 1000), &AnalyticsConst::KEY_024);
    EXPECT_EQ(Unlock::UnlockEvent(1, 0), nullptr);
    EXPECT_EQ(Unlock::UnlockEvent(2, 50), nullptr);
    EXPECT_EQ(Unlock::UnlockEvent(5, 8000), nullptr);
    EXPECT_EQ(Unlock::UnlockEvent(6, 61), nullptr);
}

}  // namespace
}  // namespace ew
