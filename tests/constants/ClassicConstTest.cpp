/*
 * Checks the constant tables of the classic mode and the readers that look things up in them. A
 * stage index selects a floor, a sky and a music track, and the number of a cleared stage selects
 * a rate; these are tested at their boundaries, past the end, and for every stage against a plain
 * division. The tables' keys are then compared with the shared level bounds, since the lookups
 * rely on them. The last tests cover the login bonus rows and how they repeat from month to month.
 */
#include <gtest/gtest.h>

#include <array>
#include <optional>
#include <set>
#include <string>

#include "foundation/ClassicConst.h"

namespace ew {
namespace {

// Level of a zero-based stage index, counted independently of the tables: blocks of 20 stages.
int LevelOf(int stageNo) {
    // Integer division: stage 19 gives 0, stage 20 gives 1 and stage 99 gives 4. Callers use the
    // result as an index into five bands, so the stage must be 0 to 99.
    return stageNo / 20;
}

struct StageCase {
    int stageNo;
    int floor;
    int sky;
    const char* bgm;
};

TEST(ClassicConstReaders, StageTablesOnTheirBoundaries) {
    // The rows sit on both sides of each change. The floor and the music change every 20 stages,
    // the sky every 10, so from stage 9 to 10 only the sky differs.
    const StageCase cases[] = {
        {0, 0, 0, "BGM_Beginner"},  {9, 0, 0, "BGM_Beginner"}, {10, 0, 1, "BGM_Beginner"},
        {19, 0, 1, "BGM_Beginner"}, {20, 1, 2, "BGM_Easy"},    {39, 1, 3, "BGM_Easy"},
        {40, 2, 4, "BGM_Normal"},   {59, 2, 5, "BGM_Normal"},  {60, 3, 6, "BGM_Hard"},
        {79, 3, 7, "BGM_Hard"},     {80, 4, 8, "BGM_Expert"},  {89, 4, 8, "BGM_Expert"},
        {90, 4, 9, "BGM_Expert"},   {99, 4, 9, "BGM_Expert"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.stageNo);
        EXPECT_EQ(ClassicConst::FloorMaterialIndex(c.stageNo), c.floor);
        EXPECT_EQ(ClassicConst::SkyMaterialIndex(c.stageNo), c.sky);
        const auto track = ClassicConst::StageBgm(c.stageNo);
        EXPECT_EQ(track.name, c.bgm);
        EXPECT_FLOAT_EQ(track.volume, 0.15f);
    }
}

TEST(ClassicConstReaders, PastTheLastStageTheReadersFallBack) {
    // 100 is the first index past the last stage, and 250 is far beyond it. Both give index 0 and
    // a track with no name and no volume, not an error.
    for (int stageNo : {100, 250}) {
        SCOPED_TRACE(stageNo);
        EXPECT_EQ(ClassicConst::FloorMaterialIndex(stageNo), 0);
        EXPECT_EQ(ClassicConst::SkyMaterialIndex(stageNo), 0);
        const auto track = ClassicConst::StageBgm(stageNo);
        EXPECT_EQ(track.name, "");
        EXPECT_EQ(track.volume, 0.0f);
    }
}

TEST(ClassicConstReaders, LevelRateTakesTheFirstKeyNotLessThanTheClearedNumber) {
    // The input is a one-based number and each bound belongs to the lower band: 20 still gives 1,
    // while 21 gives 10. Above 100 no key is left, so the result is empty and not a default rate.
    const std::pair<int, std::optional<int>> cases[] = {
        {1, 1},
        {20, 1},
        {21, 10},
        {40, 10},
        {41, 15},
        {60, 15},
        {61, 20},
        {80, 20},
        {81, 25},
        {100, 25},
        {101, std::nullopt},
    };
    for (const auto& [cleared, rate] : cases) {
        SCOPED_TRACE(cleared);
        EXPECT_EQ(ClassicConst::LevelRate(cleared), rate);
    }
}

TEST(ClassicConstReaders, EveryStageFollowsItsLevelBand) {
    const std::array<std::string, 5> bands{"BGM_Beginner", "BGM_Easy", "BGM_Normal", "BGM_Hard",
                                           "BGM_Expert"};
    // One rate per level, in the same order as the music names.
    const std::array<int, 5> rates{1, 10, 15, 20, 25};
    for (int stageNo = 0; stageNo < static_cast<int>(ClassicConst::STAGE_BASE_ARR.size()); ++stageNo) {
        SCOPED_TRACE(stageNo);
        const int level = LevelOf(stageNo);
        EXPECT_EQ(ClassicConst::FloorMaterialIndex(stageNo), level);
        EXPECT_EQ(ClassicConst::SkyMaterialIndex(stageNo), stageNo / 10);
        EXPECT_EQ(ClassicConst::StageBgm(stageNo).name, bands[static_cast<std::size_t>(level)]);
        // A clear is booked with the one-based number of the stage cleared.
        EXPECT_EQ(ClassicConst::LevelRate(stageNo + 1), rates[static_cast<std::size_t>(level)]);
    }
}

TEST(ClassicConstTables, StageTablesAreKeyedByTheLevelBoundsInOrder) {
    // The lookups depend on these keys, so a bound changed in one table alone would shift that
    // table's bands against the others.
    for (std::size_t i = 0; i < ClassicConst::LEVEL_CEPARATE.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(ClassicConst::floorMaterialDic[i].first, ClassicConst::LEVEL_CEPARATE[i]);
        EXPECT_EQ(ClassicConst::levelRateDic[i].first, ClassicConst::LEVEL_CEPARATE[i]);
        EXPECT_EQ(ClassicConst::audioBgmDic[i].first, ClassicConst::LEVEL_CEPARATE[i]);
    }
    for (std::size_t i = 0; i < ClassicConst::LEVEL_CEPARATE_2.size(); ++i)
        EXPECT_EQ(ClassicConst::skyMaterialDic[i].first, ClassicConst::LEVEL_CEPARATE_2[i]) << i;
    // The stages end where the last level ends.
    EXPECT_EQ(static_cast<int>(ClassicConst::STAGE_BASE_ARR.size()), ClassicConst::LEVEL_CEPARATE.back());
    // The sky has its own, finer bounds, but both sets must end at the same stage or the last
    // stages would lack one of the two.
    EXPECT_EQ(ClassicConst::LEVEL_CEPARATE_2.back(), ClassicConst::LEVEL_CEPARATE.back());
    // The volumes are kept apart from the track names and need one entry for each.
    EXPECT_EQ(ClassicConst::audioBgmDicVolume.size(), ClassicConst::audioBgmDic.size());
}

TEST(ClassicConstTables, LastStageUsesTheExpertBackdrop) {
    EXPECT_EQ(ClassicConst::STAGE_BASE_ARR[99], 4);
    EXPECT_EQ(ClassicConst::STAGE_BASE_TUTORIAL_ARR[0], 0);
}

struct BonusCase {
    int day;  // one-based login day
    int type;
    int amount;
};

TEST(ClassicConstLoginBonus, RowsFromBothCalendarsAndTheirSeams) {
    // The rows are picked around the joins between months, such as days 30 and 31 or 60 and 61,
    // where a shifted table would show.
    const BonusCase cases[] = {
        {1, 0, 100},    {4, 0, 500},  {7, 3, 7},       {12, 0, 2000}, {14, 3, 14},   {24, 3, 24},
        {27, 0, 10000}, {30, 3, 30},  // calendar A
        {31, 0, 100},   {34, 0, 500}, {37, 3, 37},     {42, 0, 2000}, {44, 3, 44},   {54, 3, 54},
        {57, 0, 10000}, {60, 3, 60},  // calendar A, second month
        {61, 0, 100},   {64, 2, 3},   {67, 0, 100},    {72, 0, 500},  {74, 0, 100},  {90, 0, 10000},
        {91, 0, 100},   {97, 0, 100}, {120, 0, 10000}, {121, 0, 100}, {151, 0, 100}, {180, 0, 10000},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.day);
        // Days count from 1 and rows from 0, so day 31 is row 30.
        const auto& row = ClassicConst::LOGIN_BONUS[static_cast<std::size_t>(c.day - 1)];
        EXPECT_EQ(row[0], c.type);
        EXPECT_EQ(row[1], c.amount);
    }
}

TEST(ClassicConstLoginBonus, CharacterDaysCarryTheirOwnDay) {
    std::set<int> characterDays;
    for (std::size_t i = 0; i < ClassicConst::LOGIN_BONUS.size(); ++i) {
        const auto& row = ClassicConst::LOGIN_BONUS[i];
        EXPECT_GE(row[0], 0) << i;
        EXPECT_LE(row[0], 3) << i;
        EXPECT_GT(row[1], 0) << i;
        // For type 3 the second number is not a quantity: it must equal the row's own one-based
        // day, so row 6 holds 7.
        if (row[0] == 3) {
            EXPECT_EQ(row[1], static_cast<int>(i) + 1);
            characterDays.insert(static_cast<int>(i) + 1);
        }
    }
    // The full set also shows that no row after day 60 has type 3.
    EXPECT_EQ(characterDays, (std::set<int>{7, 14, 24, 30, 37, 44, 54, 60}));
}

TEST(ClassicConstLoginBonus, MonthsRepeatTheirCalendar) {
    const auto& rows = ClassicConst::LOGIN_BONUS;
    for (std::size_t d = 0; d < 30; ++d) {
        SCOPED_TRACE(d + 1);
        // The second month differs from the first only in the character amounts.
        EXPECT_EQ(rows[d + 30][0], rows[d][0]);
        // Type 3 rows carry their own day, so day 7 holds 7 and day 37 holds 37; the other rows
        // must match exactly.
        if (rows[d][0] != 3) {
            EXPECT_EQ(rows[d + 30][1], rows[d][1]);
        }
        // Months four to six are compared with the third as whole rows: day 91 (row 90) with day
        // 61 (row 60). The highest index used is 5 * 30 + 29 = 179, so the table needs at least
        // 180 rows.
        for (std::size_t month = 3; month < 6; ++month) EXPECT_EQ(rows[month * 30 + d], rows[60 + d]);
    }
}

}  // namespace
}  // namespace ew
