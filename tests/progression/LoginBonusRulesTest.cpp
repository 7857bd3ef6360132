/*
 * Checks the daily login bonus, from the question whether one is due to the grant and the calendar
 * layout. LoginCheck compares dates held as year-month-day integers; LoginBonusGet pays the bonus
 * of the stored day counter, then raises the counter and stores today's date. The counter names
 * the day to be claimed next, so 181 means that the 180-day calendar is used up. Character days
 * run a callback instead of adding to a counter, and the layout tests need no save.
 */
#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "ProgressionFixture.h"
#include "foundation/SaveConst.h"
#include "progression/CharacterCatalog.h"
#include "progression/LoginBonusRules.h"
#include "progression/Unlock.h"
#include "services/AnalyticsConst.h"

namespace ew {
namespace {

using Rules = LoginBonusRules;
using Type = Rules::BonusType;
using Image = Rules::BonusImage;
using Judge = Rules::LOGIN_TYPE;

constexpr int kToday = 20261222;  // the fixture clock's local date
constexpr double kDay = 86400.0;

class LoginBonusTest : public test::ProgressionFixture {
protected:
    std::optional<Rules::Bonus> Claim() {
        // Every claim uses a fresh object, so what carries over from one claim to the next has to
        // come from the save. The callback just counts its calls.
        return Rules(*world_).LoginBonusGet([this] { ++characterCalls_; });
    }
    int Int(const std::string& key, int fallback) { return Save().GetInt(key, fallback); }

    int characterCalls_ = 0;
};

struct DueCase {
    std::string name;
    // In this field and the next, 0 means that the key is not written at all.
    int lastDate;
    int tutorialClearDay;
    int loginDay;
    bool due;
    Judge judge;
};
void PrintTo(const DueCase& c, std::ostream* os) {
    *os << c.name;
}

class LoginDueTest : public LoginBonusTest, public testing::WithParamInterface<DueCase> {};

TEST_P(LoginDueTest, OffersTheBonusOncePerCalendarDay) {
    const DueCase& c = GetParam();
    if (c.lastDate) Save().SetInt(SaveConst::KEY_LAST_GET_DATE, c.lastDate);
    if (c.tutorialClearDay) Save().SetInt(SaveConst::KEY_TUTORIAL_CLASSIC_CLEAR_DAY, c.tutorialClearDay);
    Save().SetInt(SaveConst::KEY_TOTAL_LOGIN_DAY, c.loginDay);
    Rules rules(*world_);
    EXPECT_EQ(rules.LoginCheck(), c.due);
    EXPECT_EQ(rules.judge_type, c.judge);
    EXPECT_EQ(rules.todayDate, kToday);
}

// Later dates are simply larger integers, also across the year: 20261222 is greater than 20251231.
// A gap of any length here still gives a normal login, an equal date refuses, and a stored date
// after today is an error. FIRST_USER_LOGIN is the answer both on the tutorial day and once the
// counter passes 180.
INSTANTIATE_TEST_SUITE_P(
    Dates, LoginDueTest,
    testing::Values(DueCase{"FirstRun", 0, 0, 1, true, Judge::TODAY_LOGIN},
                    DueCase{"NextDay", 20261221, 0, 2, true, Judge::TODAY_LOGIN},
                    DueCase{"AfterAGap", 20261101, 0, 2, true, Judge::TODAY_LOGIN},
                    DueCase{"AcrossTheYear", 20251231, 0, 2, true, Judge::TODAY_LOGIN},
                    DueCase{"SameDay", kToday, 0, 2, false, Judge::ALREADY_LOGIN},
                    DueCase{"ClockWentBack", 20261223, 0, 2, false, Judge::ERROR_LOGIN},
                    DueCase{"TutorialClearedToday", 0, kToday, 1, false, Judge::FIRST_USER_LOGIN},
                    DueCase{"TutorialClearedYesterday", 0, 20261221, 1, true, Judge::TODAY_LOGIN},
                    DueCase{"LastCalendarDay", 20261221, 0, 180, true, Judge::TODAY_LOGIN},
                    DueCase{"CalendarOver", 20261221, 0, 181, false, Judge::FIRST_USER_LOGIN}),
    [](const testing::TestParamInfo<DueCase>& param) { return param.param.name; });

TEST_F(LoginBonusTest, ClaimsAdvanceOneBonusDayPerCalendarDayAndAGapSkipsNothing) {
    // No counter is stored yet, so the first claim pays day 1.
    ASSERT_EQ(Claim(), (Rules::Bonus{Type::COIN, 100}));
    EXPECT_EQ(Claim(), std::nullopt) << "a second claim on the same day";
    clock_->Advance(kDay);
    ASSERT_EQ(Claim(), (Rules::Bonus{Type::COIN, 300}));
    // Day 3 is paid after the nine-day gap: bonus days follow the number of claims, not the dates.
    clock_->Advance(9 * kDay);
    ASSERT_EQ(Claim(), (Rules::Bonus{Type::RED_PORTION, 1}));

    auto disk = OnDisk();
    // 100 + 300 from the first two days; the refused second claim added nothing.
    EXPECT_EQ(disk->GetInt(SaveConst::KEY_COIN, 0), 400);
    EXPECT_EQ(disk->GetInt(SaveConst::KEY_RED_PORTION, 0), 1);
    EXPECT_EQ(disk->GetInt(SaveConst::KEY_TOTAL_LOGIN_DAY, 0), 4);
    // One day and then nine more lead from 22 December to 1 January.
    EXPECT_EQ(disk->GetInt(SaveConst::KEY_LAST_GET_DATE, 0), 20270101);
    EXPECT_EQ(Events(), (std::vector<std::string>{AnalyticsConst::KEY_038, AnalyticsConst::KEY_039,
                                                  AnalyticsConst::KEY_040}));
}

TEST_F(LoginBonusTest, NoClaimWhenTheClockWentBackOrOnTheTutorialDay) {
    Save().SetInt(SaveConst::KEY_LAST_GET_DATE, 20261230);
    EXPECT_EQ(Claim(), std::nullopt);
    // An earlier date clears the first obstacle, so the tutorial day alone must cause the second
    // refusal.
    Save().SetInt(SaveConst::KEY_LAST_GET_DATE, 20261201);
    Save().SetInt(SaveConst::KEY_TUTORIAL_CLASSIC_CLEAR_DAY, kToday);
    EXPECT_EQ(Claim(), std::nullopt);
    // The fallback is 1, so this holds whether the counter is absent or still at the first day.
    EXPECT_EQ(Int(SaveConst::KEY_TOTAL_LOGIN_DAY, 1), 1);
    EXPECT_EQ(Int(SaveConst::KEY_COIN, 0), 0);
}

struct GrantCase {
    std::string name;
    int day;
    std::string key;  // the counter the bonus adds to
    int before;
    int after;
};
void PrintTo(const GrantCase& c, std::ostream* os) {
    *os << c.name;
}

class LoginGrantTest : public LoginBonusTest, public testing::WithParamInterface<GrantCase> {};

TEST_P(LoginGrantTest, AddsTheAmountWithPotionsCappedAt99) {
    const GrantCase& c = GetParam();
    // Jumps straight to the wanted day. No last date is stored, so the claim is due.
    Save().SetInt(SaveConst::KEY_TOTAL_LOGIN_DAY, c.day);
    Save().SetInt(c.key, c.before);
    ASSERT_TRUE(Claim().has_value());
    EXPECT_EQ(OnDisk()->GetInt(c.key, -1), c.after);
    EXPECT_EQ(Int(SaveConst::KEY_TOTAL_LOGIN_DAY, 0), c.day + 1);
    // Days that pay coins or potions must not run the character callback.
    EXPECT_EQ(characterCalls_, 0);
}

// Potions stop at 99: 95 red ones end there, and 99 blue ones stay. Coins go past that, 99999 +
// 5000 = 104999, but stop at 2147483647, the largest 32-bit signed value, where a plain addition
// would overflow.
INSTANTIATE_TEST_SUITE_P(Days, LoginGrantTest,
                         testing::Values(GrantCase{"RedBelowTheCap", 3, SaveConst::KEY_RED_PORTION, 90, 91},
                                         GrantCase{"RedToTheCap", 29, SaveConst::KEY_RED_PORTION, 95, 99},
                                         GrantCase{"BlueAtTheCap", 10, SaveConst::KEY_BLUE_PORTION, 99, 99},
                                         GrantCase{"BlueToTheCap", 28, SaveConst::KEY_BLUE_PORTION, 89, 99},
                                         GrantCase{"CoinsHaveNoCap", 16, SaveConst::KEY_COIN, 99999, 104999},
                                         GrantCase{"CoinsStopAtTheIntRange", 27, SaveConst::KEY_COIN,
                                                   2147483000, 2147483647},
                                         GrantCase{"LastCalendarDay", 180, SaveConst::KEY_COIN, 0, 10000}),
                         [](const testing::TestParamInfo<GrantCase>& param) { return param.param.name; });

TEST_F(LoginBonusTest, ACharacterDayUnlocksWhileTheDayCounterStillHoldsIt) {
    // Unlock needs the stored character list to find the one to unlock.
    CharacterCatalog::Seed(*world_);
    Save().SetInt(SaveConst::KEY_TOTAL_LOGIN_DAY, 7);
    std::vector<CloakCharacter> unlocked;
    const auto bonus = Rules(*world_).LoginBonusGet([&] {
        // The callback must run before the counter moves on. The unlock check belongs to day 7,
        // and with the counter already at 8 it would look at the wrong day.
        EXPECT_EQ(Int(SaveConst::KEY_TOTAL_LOGIN_DAY, 0), 7);
        unlocked = Unlock(*world_, Unlock::LOGIN_BONUS).UnlockCheck();
    });
    // For a character bonus the amount is the day number, not a quantity.
    EXPECT_EQ(bonus, (Rules::Bonus{Type::CHARA, 7}));
    ASSERT_EQ(unlocked.size(), 1u);
    EXPECT_EQ(unlocked[0]._charName, "Pauwel");
    EXPECT_EQ(Int(SaveConst::KEY_TOTAL_LOGIN_DAY, 0), 8);
    EXPECT_EQ(Int(SaveConst::KEY_COIN, 0), 0);
}

TEST_F(LoginBonusTest, AfterTheLastCalendarDayNothingMoreIsOffered) {
    Save().SetInt(SaveConst::KEY_TOTAL_LOGIN_DAY, 180);
    ASSERT_TRUE(Claim().has_value());
    clock_->Advance(kDay);
    EXPECT_EQ(Claim(), std::nullopt);
    // The last claim moved the counter to 181, and the refused one leaves it there.
    EXPECT_EQ(Int(SaveConst::KEY_TOTAL_LOGIN_DAY, 0), 181);
}

TEST_F(LoginBonusTest, APageStartsAtEveryFifteenthDayAndIsRemembered) {
    // The start is (day - 1) / 15 * 15 + 1 in whole numbers: day 17 gives 16 / 15 = 1 and so 16,
    // day 180 gives 11 * 15 + 1 = 166.
    const std::vector<std::pair<int, int>> dayToStart{{1, 1},   {2, 1},   {15, 1},    {16, 16},  {17, 16},
                                                      {30, 16}, {31, 31}, {166, 166}, {180, 166}};
    for (const auto& [day, start] : dayToStart) {
        Save().SetInt(SaveConst::KEY_TOTAL_LOGIN_DAY, day);
        EXPECT_EQ(Rules(*world_).PageStart(), start) << day;
    }
    // PageStart also saves its answer, so the file holds the start from the last round.
    EXPECT_EQ(OnDisk()->GetInt(SaveConst::KEY_START_DAY, 0), 166);
}

TEST(LoginBonusLayoutTest, TheHighlightSitsOnTodaysCellOfTheFiveByThreeGrid) {
    // The cell is (day - 1) % 15, five to a row, with steps of 220 across and 295 down. Day 14 is
    // cell 13, column 3 of row 2: 130 + 3 * 220 = 790 and -165 - 2 * 295 = -755. Day 16 begins a
    // new page and returns to the first cell.
    const std::vector<std::pair<int, Rules::Position>> cases{
        {1, {130, -165}},   {2, {350, -165}},  {4, {790, -165}},   {5, {1010, -165}}, {6, {130, -460}},
        {10, {1010, -460}}, {14, {790, -755}}, {15, {1010, -755}}, {16, {130, -165}}, {180, {1010, -755}}};
    for (const auto& [day, position] : cases) EXPECT_EQ(Rules::HighlightPosition(day), position) << day;
}

TEST(LoginBonusLayoutTest, TheCalendarHas180DaysWithTheCharactersOnTheirUnlockDays) {
    // Days outside 1 to 180 have no bonus, which callers see as an empty result.
    EXPECT_EQ(Rules::BonusOfDay(0), std::nullopt);
    EXPECT_EQ(Rules::BonusOfDay(181), std::nullopt);
    EXPECT_EQ(Rules::BonusOfDay(1), (Rules::Bonus{Type::COIN, 100}));
    EXPECT_EQ(Rules::BonusOfDay(37), (Rules::Bonus{Type::CHARA, 37}));
    EXPECT_EQ(Rules::BonusOfDay(180), (Rules::Bonus{Type::COIN, 10000}));
    for (int day = 1; day <= 180; ++day) {
        const auto bonus = Rules::BonusOfDay(day);
        // The day stored as the amount is what later selects the character picture, so it must
        // match on every character day.
        if (bonus->type == Type::CHARA) {
            EXPECT_EQ(bonus->amount, day);
        }
    }
    EXPECT_EQ(Rules::DayTitle(16), "Day16");
    EXPECT_EQ(Rules::DayIndexText(7), "DAY7");
    // A character day shows a word, since its amount is a day number and would read like a
    // quantity.
    EXPECT_EQ(Rules::BonusContents({Type::CHARA, 7}), "SKIN");
    EXPECT_EQ(Rules::BonusContents({Type::COIN, 300}), "300");
}

TEST(LoginBonusLayoutTest, PicturesFollowTheAmountBounds) {
    struct Case {
        Type type;
        int num;
        Image image;
    };
    // The bounds are inclusive upper limits: 100 coins still show COIN_1 and 101 already COIN_3,
    // and 6 blue potions move up to the picture for 10. Amounts above the last bound fall back to
    // COIN_1, whatever the type, as 11 red potions do. The character cases pass a day, and 61,
    // which has no picture, falls back in the same way.
    const std::vector<Case> cases{
        {Type::COIN, 100, Image::COIN_1},
        {Type::COIN, 101, Image::COIN_3},
        {Type::COIN, 500, Image::COIN_5},
        {Type::COIN, 1000, Image::COIN_BAG},
        {Type::COIN, 2000, Image::COIN_BAG},
        {Type::COIN, 5000, Image::COIN_BOX_SILVER},
        {Type::COIN, 10000, Image::COIN_BOX_GOLD},
        {Type::COIN, 10001, Image::COIN_1},
        {Type::RED_PORTION, 1, Image::RED_PORTION_1},
        {Type::RED_PORTION, 2, Image::RED_PORTION_3},
        {Type::RED_PORTION, 10, Image::RED_PORTION_10},
        {Type::RED_PORTION, 11, Image::COIN_1},
        {Type::BLUE_PORTION, 5, Image::BLUE_PORTION_5},
        {Type::BLUE_PORTION, 6, Image::BLUE_PORTION_10},
        {Type::CHARA, 7, Image::CHARA_LOGIN_7},
        {Type::CHARA, 44, Image::CHARA_LOGIN_44},
        {Type::CHARA, 60, Image::CHARA_LOGIN_60},
        {Type::CHARA, 61, Image::COIN_1},
    };
    // The result is compared as an integer, so the expected picture is cast; the message names
    // type and amount because the cases have no names.
    for (const Case& c : cases)
        EXPECT_EQ(Rules::BonusImagesGet(c.type, c.num), static_cast<int>(c.image))
            << static_cast<int>(c.type) << " " << c.num;
}

}  // namespace
}  // namespace ew
