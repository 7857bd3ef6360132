/*
 * Checks lives that refill with time, for two scenes with their own keys: Classic gains one per 10
 * minutes, VSLobby one per 30, both up to 5. Leaving the maximum through LifeReduce stores a text
 * stamp, and Update turns the time since that stamp into lives and a progress bar. The tests move
 * the fixture clock by hand and then call Update, so expected stamps must be taken before or after
 * Advance with care.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ProgressionFixture.h"
#include "foundation/SaveConst.h"
#include "platform/device/Calendar.h"
#include "progression/LifeClock.h"

namespace ew {
namespace {

constexpr double kMinute = 60.0;

class LifeClockTest : public test::ProgressionFixture {
protected:
    std::int64_t Now() const { return clock_->UtcTicks(); }
    // The stamp for the clock's present moment; its value changes with every Advance, so a test
    // that needs the earlier one must keep a copy.
    std::string StampNow() const { return LifeClock::TicksToStamp(Now()); }
};

TEST(LifeStampTest, TheStampIsTheDecimalTicksWithBit62AndReadsBackToTheTick) {
    // The marker alone is 2 to the power of 62. The next line adds the ticks of the year 2000 to
    // it: 4611686018427387904 + 630822816000000000.
    EXPECT_EQ(LifeClock::TicksToStamp(0), "4611686018427387904");
    EXPECT_EQ(LifeClock::TicksToStamp(TicksFromUtc({2000, 1, 1}, 0, 0, 0)), "5242508834427387904");
    // Covers the lowest tick, a time with all seven decimals of a second and the last tick in
    // range.
    for (std::int64_t ticks : {std::int64_t{0}, ParseUtcTicks("2026-12-22T09:30:05.1234567Z"), kTicksEnd - 1})
        EXPECT_EQ(LifeClock::StampToTicks(LifeClock::TicksToStamp(ticks)), ticks) << ticks;
    // A stamp written without the marker still names the same moment.
    EXPECT_EQ(LifeClock::StampToTicks("630822816000000000"), TicksFromUtc({2000, 1, 1}, 0, 0, 0));
}

TEST(LifeStampTest, RefusesTextThatIsNoStamp) {
    const std::int64_t marker = std::int64_t{1} << 62;
    // Signs, spaces and trailing letters are refused, not skipped. The last two entries are
    // numeric limits: one more than a signed 64-bit number can hold, and the first tick past the
    // range once the marker is removed.
    for (const std::string& stamp : std::vector<std::string>{
             "", "abc", "12x", " 12", "-5", "9223372036854775808", std::to_string(marker + kTicksEnd)})
        EXPECT_EQ(LifeClock::StampToTicks(stamp), std::nullopt) << "'" << stamp << "'";
}

TEST_F(LifeClockTest, AFirstRunStoresTheMaximumAndNeverRefills) {
    LifeClock lives(*world_, "VSLobby");
    clock_->Advance(600 * kMinute);
    lives.Update();
    EXPECT_EQ(lives.life, 5);
    EXPECT_EQ(lives.LoadRespawnTime(), 30);
    EXPECT_EQ(Save().GetInt(SaveConst::KEY_VSLIFE, -1), 5);
    // With full lives there is nothing to count towards, so even ten hours and an Update leave no
    // stamp behind.
    EXPECT_FALSE(Save().ContainsKey(SaveConst::KEY_VSTIME));
}

TEST_F(LifeClockTest, AnotherSceneHoldsNoLivesAndTouchesNoKey) {
    LifeClock lives(*world_, "Cloak");
    lives.LifeReduce();
    lives.MaxLifeSet();
    lives.LifeRespawn();
    lives.Update();
    EXPECT_EQ(lives.NowLife(), 0);
    EXPECT_EQ(lives.life, 0);
    EXPECT_EQ(lives.LoadRespawnTime(), 0);
    // The save starts empty and stays so: neither the constructor nor the calls above may write
    // under some default key.
    EXPECT_TRUE(Save().Keys().empty());
}

TEST_F(LifeClockTest, LeavingTheMaximumStartsTheClockAndAFurtherEntryKeepsIt) {
    LifeClock lives(*world_, "VSLobby");
    lives.LifeReduce();
    const std::string started = StampNow();
    EXPECT_EQ(OnDisk()->GetString(SaveConst::KEY_VSTIME, ""), started);

    clock_->Advance(10 * kMinute);
    lives.LifeReduce();
    EXPECT_EQ(lives.life, 3);
    auto disk = OnDisk();
    EXPECT_EQ(disk->GetInt(SaveConst::KEY_VSLIFE, -1), 3);
    // The second life lost must not move the stamp, or the ten minutes already waited would be
    // thrown away.
    EXPECT_EQ(disk->GetString(SaveConst::KEY_VSTIME, ""), started);
}

TEST_F(LifeClockTest, NeverGoesBelowZero) {
    Save().SetInt(SaveConst::KEY_LIFE, 0);
    LifeClock lives(*world_, "Classic");
    lives.LifeReduce();
    EXPECT_EQ(lives.life, 0);
    EXPECT_EQ(Save().GetInt(SaveConst::KEY_LIFE, -1), 0);
}

TEST_F(LifeClockTest, AStoredCountOutsideTheRangeReadsWithinIt) {
    // The limits apply on reading: 9 becomes 5 and, below, -3 becomes 0.
    Save().SetInt(SaveConst::KEY_LIFE, 9);
    EXPECT_EQ(LifeClock(*world_, "Classic").life, 5);
    Save().SetInt(SaveConst::KEY_LIFE, -3);
    EXPECT_EQ(LifeClock(*world_, "Classic").life, 0);
}

struct RefillCase {
    std::string name;
    std::string scene;
    int lives;
    // A negative value means that the clock was set back.
    double minutesAway;
    int expectedLives;
    bool clockRestarted;  // a refill below the maximum moved the stamp to now
    float expectedProgress;
};
void PrintTo(const RefillCase& c, std::ostream* os) {
    *os << c.name;
}

class LifeRefillTest : public LifeClockTest, public testing::WithParamInterface<RefillCase> {};

TEST_P(LifeRefillTest, GivesEveryLifeDueInOneFrame) {
    const RefillCase& c = GetParam();
    const bool classic = c.scene == "Classic";
    const std::string countKey = classic ? SaveConst::KEY_LIFE : SaveConst::KEY_VSLIFE;
    const std::string timeKey = classic ? SaveConst::KEY_TIME : SaveConst::KEY_VSTIME;
    // Taken before the clock moves. Cases that do not restart the clock must still find this text
    // in the save afterwards.
    const std::string left = StampNow();
    Save().SetInt(countKey, c.lives);
    Save().SetString(timeKey, left);
    LifeClock lives(*world_, c.scene);

    clock_->Advance(c.minutesAway * kMinute);
    // A single call has to give all lives that are due.
    lives.Update();

    EXPECT_EQ(lives.life, c.expectedLives);
    EXPECT_FLOAT_EQ(lives.progress, c.expectedProgress);
    EXPECT_EQ(Save().GetInt(countKey, -1), c.expectedLives);
    EXPECT_EQ(Save().GetString(timeKey, ""), c.clockRestarted ? StampNow() : left);
    // The setup does not save, so the file can be expected to hold the count only when the refill
    // itself changed it.
    if (c.expectedLives != c.lives) {
        EXPECT_EQ(OnDisk()->GetInt(countKey, -1), c.expectedLives);
    }
}

// Whole intervals count: 25 minutes at 10 each make two lives, 2 to 4, and the other 5 minutes are
// lost because the stamp moves to now. Progress uses whole seconds, so 9.99 minutes are 599 of
// 600. When the only life given reaches the maximum, as in ClassicOneInterval, the stamp stays. In
// the 95 minute case three lives are due but two fit, and the bar shows full.
INSTANTIATE_TEST_SUITE_P(
    Cases, LifeRefillTest,
    testing::Values(RefillCase{"ClassicJustBefore", "Classic", 4, 9.99, 4, false, 599.0f / 600.0f},
                    RefillCase{"ClassicOneInterval", "Classic", 4, 10, 5, false, 1.0f},
                    RefillCase{"ClassicTwoIntervalsLoseTheRest", "Classic", 2, 25, 4, true, 0.0f},
                    RefillCase{"VersusOneLifeRestartsTheClock", "VSLobby", 3, 45, 4, true, 0.0f},
                    RefillCase{"VersusTwoLivesToTheMaximum", "VSLobby", 3, 65, 5, true, 0.0f},
                    RefillCase{"VersusMoreThanDueFillsTheBar", "VSLobby", 3, 95, 5, true, 1.0f},
                    RefillCase{"ClockSetBack", "VSLobby", 3, -60, 3, false, 0.0f}),
    [](const testing::TestParamInfo<RefillCase>& param) { return param.param.name; });

TEST_F(LifeClockTest, AfterARestartedClockTheNextLifeComesOneIntervalLater) {
    Save().SetInt(SaveConst::KEY_VSLIFE, 3);
    Save().SetString(SaveConst::KEY_VSTIME, StampNow());
    LifeClock lives(*world_, "VSLobby");
    clock_->Advance(45 * kMinute);
    lives.Update();
    ASSERT_EQ(lives.life, 4);

    // The 15 minutes beyond the first interval are not carried over. If they were, the next life
    // would come after 15 more minutes and this check at 29 would see it.
    clock_->Advance(29 * kMinute);
    lives.Update();
    EXPECT_EQ(lives.life, 4);
    clock_->Advance(1 * kMinute);
    lives.Update();
    EXPECT_EQ(lives.life, 5);
}

TEST_F(LifeClockTest, AMissingOrUnreadableStampRefillsAtOnce) {
    // Without a usable stamp the wait counts as long over, so one Update goes from 1 straight to
    // 5.
    for (const std::string stamp : {"", "not a time"}) {
        Save().SetInt(SaveConst::KEY_VSLIFE, 1);
        Save().SetString(SaveConst::KEY_VSTIME, stamp);
        LifeClock lives(*world_, "VSLobby");
        lives.Update();
        EXPECT_EQ(lives.life, 5) << "'" << stamp << "'";
    }
}

TEST_F(LifeClockTest, MaxLifeSetFillsWithoutTouchingTheStamp) {
    Save().SetInt(SaveConst::KEY_VSLIFE, 1);
    Save().SetString(SaveConst::KEY_VSTIME, StampNow());
    LifeClock lives(*world_, "VSLobby");
    const std::string stamp = lives.LoadLastRespawnTime();
    lives.MaxLifeSet();
    // Two hours exceed several intervals, yet Update has nothing to add at the maximum and must
    // leave the old stamp alone.
    clock_->Advance(120 * kMinute);
    lives.Update();
    EXPECT_EQ(lives.life, 5);
    EXPECT_EQ(lives.progress, 1.0f);
    auto disk = OnDisk();
    EXPECT_EQ(disk->GetInt(SaveConst::KEY_VSLIFE, -1), 5);
    EXPECT_EQ(disk->GetString(SaveConst::KEY_VSTIME, ""), stamp);
}

TEST_F(LifeClockTest, ARefillAtTheMaximumRewritesOnlyTheClassicCount) {
    for (const std::string scene : {"Classic", "VSLobby"}) {
        LifeClock lives(*world_, scene);
        // Reaches the file only if LifeRespawn saves, which makes the write visible even though
        // the count stays 5.
        Save().SetInt("UNSAVED", 1);
        lives.LifeRespawn();
        EXPECT_EQ(lives.life, 5);
        EXPECT_EQ(OnDisk()->ContainsKey("UNSAVED"), scene == "Classic") << scene;
        Save().Remove("UNSAVED");
        // The Classic round leaves the marker in the file. It has to be removed there too, or the
        // VSLobby round would find it and fail.
        Save().Save();
    }
}

}  // namespace
}  // namespace ew
