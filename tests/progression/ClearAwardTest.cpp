/*
 * Checks what a cleared stage pays, which events go out with it and when an interstitial falls
 * due. Result picks the amount from the stage number, the way the stage was entered and
 * firstClearLine, then raises the balance and the stored lifetime total. RewardCoin pays that same
 * amount again, so it follows a Result call. Event lists are mostly compared whole, which makes an
 * unexpected extra event fail too.
 */
#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "ProgressionFixture.h"
#include "classic/ClearAward.h"
#include "foundation/SaveConst.h"
#include "services/AnalyticsConst.h"

namespace ew {
namespace {

using ClearAwardTest = test::ProgressionFixture;

struct ResultCase {
    std::string name;
    int stageNo;
    // In these cases 0 stands for normal play and another number for a stage entered from the
    // list. Only the second kind looks at firstClearLine.
    int isSelectStageNo;
    int firstClearLine;
    int expectedCoins;
    std::vector<std::string> events;
};
// GoogleTest finds this overload by argument lookup and prints the case name in failure messages
// instead of the raw bytes of the struct.
void PrintTo(const ResultCase& c, std::ostream* os) {
    *os << c.name;
}

class ClearAwardResultTest : public ClearAwardTest, public testing::WithParamInterface<ResultCase> {};

TEST_P(ClearAwardResultTest, PaysTheLevelRateWithTheFirstClearBonusOnlyBeyondTheLine) {
    const ResultCase& c = GetParam();
    // The two starting amounts differ so that balance and lifetime total cannot be mixed up. The
    // total also stays low: 10 plus the highest award of 625 is 635, under the 1000 where coin
    // events begin, so the cases see stage and replay events only.
    Save().SetInt(SaveConst::KEY_COIN, 100);
    Save().SetInt(SaveConst::KEY_TOTAL_COIN, 10);
    ClearAward award(*world_);
    award.firstClearLine = c.firstClearLine;

    EXPECT_EQ(award.Result(c.stageNo, c.isSelectStageNo), "+" + std::to_string(c.expectedCoins));

    EXPECT_EQ(award.resultCoin, static_cast<float>(c.expectedCoins));
    // nowNumber keeps the balance from before the award and updateNumber the one after it: for
    // FirstEasy they are 100 and 350.
    EXPECT_EQ(award.nowNumber, 100);
    EXPECT_EQ(award.coin, 100 + c.expectedCoins);
    EXPECT_EQ(award.updateNumber, award.coin);
    EXPECT_EQ(Save().GetInt(SaveConst::KEY_TOTAL_COIN, 0), 10 + c.expectedCoins);
    EXPECT_EQ(Events(), c.events);
}

// The rate is 25 up to stage 20, 250 up to 40, 375 from 41, 500 from 61 and 625 from 81. A stage
// entered from the list below the line pays a fifth of it, so stage 21 gives 250 / 5 = 50, and
// sends the replay event in place of its stage event. A stage equal to the line already pays in
// full.
INSTANTIATE_TEST_SUITE_P(
    Stages, ClearAwardResultTest,
    testing::Values(ResultCase{"FirstStage", 1, 0, 0, 25, {AnalyticsConst::KEY_057}},
                    ResultCase{"Stage9", 9, 0, 0, 25, {AnalyticsConst::KEY_065}},
                    ResultCase{"Stage10HasNoEvent", 10, 0, 0, 25, {}},
                    ResultCase{"Stage11", 11, 0, 0, 25, {AnalyticsConst::KEY_066}},
                    ResultCase{"Stage19", 19, 0, 0, 25, {AnalyticsConst::KEY_074}},
                    ResultCase{"LastBeginner", 20, 0, 0, 25, {}}, ResultCase{"FirstEasy", 21, 0, 0, 250, {}},
                    ResultCase{"LastEasy", 40, 0, 0, 250, {}}, ResultCase{"FirstNormal", 41, 0, 0, 375, {}},
                    ResultCase{"FirstHard", 61, 0, 0, 500, {}}, ResultCase{"FirstExpert", 81, 0, 0, 625, {}},
                    ResultCase{"LastStage", 100, 0, 0, 625, {}},
                    ResultCase{"ReplayFromTheList", 3, 3, 11, 5, {AnalyticsConst::KEY_031}},
                    ResultCase{"ReplayJustBelowTheLine", 10, 3, 11, 5, {AnalyticsConst::KEY_031}},
                    ResultCase{"FromTheListAtTheLine", 11, 3, 11, 25, {AnalyticsConst::KEY_066}},
                    ResultCase{"ReplayEasy", 21, 21, 30, 50, {AnalyticsConst::KEY_031}},
                    ResultCase{"NormalPlayIgnoresTheLine", 3, 0, 11, 25, {AnalyticsConst::KEY_059}}),
    [](const testing::TestParamInfo<ResultCase>& param) { return param.param.name; });

TEST_F(ClearAwardTest, TheLifetimeTotalSendsTheEventOfItsBracketOnEveryAward) {
    Save().SetInt(SaveConst::KEY_TOTAL_COIN, 990);
    ClearAward award(*world_);
    // Stage 20 has no event of its own, so only coin events appear. The total goes from 990 to
    // 1015 and then 1040; both lie in the same bracket, which shows that the event is sent per
    // award and not just on crossing a bound.
    award.Result(20, 0);
    award.Result(20, 0);
    EXPECT_EQ(Events(), (std::vector<std::string>{AnalyticsConst::KEY_077, AnalyticsConst::KEY_077}));
    EXPECT_EQ(Save().GetInt(SaveConst::KEY_TOTAL_COIN, 0), 1040);
}

TEST_F(ClearAwardTest, AFinishedDoublingVideoPaysTheAwardOnceMore) {
    Save().SetInt(SaveConst::KEY_COIN, 1000);
    ClearAward award(*world_);
    award.Result(40, 0);
    // The text shows both payments together, 250 + 250, while the balance goes from 1000 to 1250
    // and then to 1500.
    EXPECT_EQ(award.RewardCoin(), "+500");
    EXPECT_EQ(award.coin, 1500);
    EXPECT_EQ(award.updateNumber, 1500);
    EXPECT_EQ(Save().GetInt(SaveConst::KEY_TOTAL_COIN, 0), 500);
    EXPECT_EQ(Events().back(), AnalyticsConst::KEY_030);
}

struct BracketCase {
    int total;
    // Null means that the total sends no event.
    const std::string* event;
};

TEST_F(ClearAwardTest, CoinEventsFollowTheBracketsOfTheTotal) {
    // Pairs such as 1999 and 2000 test both sides of a bound. Totals under 1000 send nothing, and
    // the last bracket, from 500000 up, has no upper end.
    const std::vector<BracketCase> cases{
        {0, nullptr},
        {999, nullptr},
        {1000, &AnalyticsConst::KEY_077},
        {1999, &AnalyticsConst::KEY_077},
        {2000, &AnalyticsConst::KEY_078},
        {9999, &AnalyticsConst::KEY_085},
        {10000, &AnalyticsConst::KEY_086},
        {19999, &AnalyticsConst::KEY_086},
        {99999, &AnalyticsConst::KEY_094},
        {100000, &AnalyticsConst::KEY_095},
        {499999, &AnalyticsConst::KEY_098},
        {500000, &AnalyticsConst::KEY_099},
        {2000000000, &AnalyticsConst::KEY_099},
    };
    ClearAward award(*world_);
    for (const BracketCase& c : cases) {
        // One award and one event log serve all the cases, so each case is judged by how far the
        // log grew.
        const std::size_t before = Events().size();
        award.AnalyticsCoinEventExecute(c.total);
        const auto sent = Events();
        if (c.event) {
            ASSERT_EQ(sent.size(), before + 1) << c.total;
            EXPECT_EQ(sent.back(), *c.event) << c.total;
        } else {
            EXPECT_EQ(sent.size(), before) << c.total;
        }
    }
}

TEST_F(ClearAwardTest, StageEventsExistForStages1To9And11To19Only) {
    ClearAward award(*world_);
    // Eleven numbers go in and six events come out: -1, 0, 10, 20 and 100 must stay silent.
    for (int no : {-1, 0, 1, 5, 9, 10, 11, 15, 19, 20, 100}) award.AnalyticsEventExecute(no);
    EXPECT_EQ(Events(), (std::vector<std::string>{AnalyticsConst::KEY_057, AnalyticsConst::KEY_061,
                                                  AnalyticsConst::KEY_065, AnalyticsConst::KEY_066,
                                                  AnalyticsConst::KEY_070, AnalyticsConst::KEY_074}));
}

struct AdsCase {
    int reach;
    int clearCount;
    bool due;
};

TEST_F(ClearAwardTest, AnInterstitialIsDueBeyondStage50AfterFiveClears) {
    // Both conditions are tested at their edge: reach 50 is not enough and 51 is, four clears are
    // not enough and five are.
    const std::vector<AdsCase> cases{{0, 100, false}, {50, 12, false}, {51, 4, false},
                                     {51, 5, true},   {51, 13, true},  {100, 5, true}};
    for (const AdsCase& c : cases) {
        Save().SetInt(SaveConst::KEY_REACH_STAGE, c.reach);
        Save().SetInt(SaveConst::KEY_CLEAR_COUNT, c.clearCount);
        // Puts the old count in the file first, so the last check can tell that NeedsAds changes
        // the live save alone.
        Save().Save();
        ClearAward award(*world_);
        EXPECT_EQ(award.NeedsAds(), c.due) << c.reach << " " << c.clearCount;
        // Asking has a side effect: an answer of true sets the count back to 0 in the object and
        // in the save, so NeedsAds should be called once per clear.
        EXPECT_EQ(award.clearCount, c.due ? 0 : c.clearCount);
        EXPECT_EQ(Save().GetInt(SaveConst::KEY_CLEAR_COUNT, -1), c.due ? 0 : c.clearCount);
        EXPECT_EQ(OnDisk()->GetInt(SaveConst::KEY_CLEAR_COUNT, -1), c.clearCount)
            << "not written to the file";
    }
}

TEST_F(ClearAwardTest, AfterAnInterstitialTheFifthClearIsDueAgain) {
    Save().SetInt(SaveConst::KEY_REACH_STAGE, 51);
    ClearAward award(*world_);
    // The count must drop to 0 and not by five. With 13 - 5 = 8 left over, the very next clear
    // would be due again.
    award.clearCount = 13;
    ASSERT_TRUE(award.NeedsAds());
    for (int clear = 1; clear <= 5; ++clear) {
        award.clearCount += 1;
        EXPECT_EQ(award.NeedsAds(), clear == 5) << clear;
    }
}

}  // namespace
}  // namespace ew
