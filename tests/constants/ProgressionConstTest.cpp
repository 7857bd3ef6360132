/*
 * Checks the progression tables against each other and against ClassicConst, so that a number
 * changed in one table and not in its counterpart fails here. The character tables are parallel
 * arrays: the same index gives a character's name, tier number, unlock type and unlock point. The
 * mode and level tests compare unlock points with the gates and stage boundaries that must agree
 * with them.
 */
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "foundation/ClassicConst.h"
#include "progression/CharacterConst.h"
#include "progression/ModeConst.h"
#include "progression/UnlockConst.h"

namespace ew {
namespace {

constexpr int kLoginDaysType = 6;
constexpr int kCharacterBonus = 3;

TEST(CharacterConst, LoginDayCharactersAreTheCalendarsCharacterDays) {
    // Both lists keep table order, and vector equality compares length and order as well as
    // values, so a login character without a matching calendar row fails, and so does a swapped
    // pair.
    std::vector<int> loginPoints;
    for (std::size_t i = 0; i < CharacterConst::_UnlockType.size(); ++i)
        if (CharacterConst::_UnlockType[i] == kLoginDaysType)
            loginPoints.push_back(CharacterConst::_UnlockPoint[i]);
    std::vector<int> characterDays;
    for (const auto& row : ClassicConst::LOGIN_BONUS)
        if (row[0] == kCharacterBonus) characterDays.push_back(row[1]);
    EXPECT_EQ(loginPoints, characterDays);
}

TEST(CharacterConst, EachUnlockTypeIsOneRunWithRisingPoints) {
    std::map<int, std::vector<int>> pointsByType;
    int previousType = 0;
    for (std::size_t i = 0; i < CharacterConst::_UnlockType.size(); ++i) {
        const int type = CharacterConst::_UnlockType[i];
        SCOPED_TRACE(i);
        // A type that reappears after another would split the announcement order of its unlocks.
        if (type != previousType) {
            // Rows of types 1, 1, 2, 1 would fail at the fourth: the type differs from the one
            // before it, yet already has an entry in the map.
            EXPECT_FALSE(pointsByType.contains(type));
        }
        auto& points = pointsByType[type];
        if (!points.empty()) {
            // Strictly greater, so two characters of one type can't share an unlock point.
            EXPECT_GT(CharacterConst::_UnlockPoint[i], points.back());
        }
        points.push_back(CharacterConst::_UnlockPoint[i]);
        previousType = type;
    }
    EXPECT_EQ(pointsByType.size(), 6u);
}

TEST(CharacterConst, TierNamesResolveThroughTheTierNumber) {
    const std::pair<std::size_t, const char*> cases[] = {
        {0, "common"}, {6, "rare"}, {11, "legendary"}, {22, "unique"}, {28, "rare"}, {35, "legendary"},
    };
    for (const auto& [charNo, tierName] : cases) {
        SCOPED_TRACE(CharacterConst::_CharaName[charNo]);
        // The tier name takes two lookups: the character index gives a tier number, which then
        // indexes _RealityName.
        const auto tier = static_cast<std::size_t>(CharacterConst::_RealityNo[charNo]);
        EXPECT_EQ(CharacterConst::_RealityName[tier], tierName);
    }
    EXPECT_EQ(CharacterConst::_CharaName[22], "Dr.Good");
}

TEST(ModeConst, ModesUnlockAtTheHomeButtonsGates) {
    // Mode 0 is the one open from the start; the others open where their home buttons do.
    EXPECT_EQ(ModeConst::_ModeName[0], "CLASSIC");
    EXPECT_EQ(ModeConst::_UnlockPoint[0], 0);
    EXPECT_EQ(ModeConst::_ModeName[1], "CLOSET");
    EXPECT_EQ(ModeConst::_UnlockPoint[1], UnlockConst::CloakPoint);
    EXPECT_EQ(ModeConst::_ModeName[2], "VS");
    EXPECT_EQ(ModeConst::_UnlockPoint[2], UnlockConst::VsPoint);
    for (int type : ModeConst::_UnlockType) EXPECT_EQ(type, 1);
}

TEST(UnlockConst, EachLevelOpensWhereThePreviousOneEnds) {
    const int gates[] = {UnlockConst::BegginerPoint, UnlockConst::EasyPoint, UnlockConst::NormalPoint,
                         UnlockConst::HardPoint, UnlockConst::ExpertPoint};
    // -1: open before any stage is reached.
    EXPECT_EQ(gates[0], -1);
    EXPECT_EQ(UnlockConst::ClassicPoint, -1);
    // Level 1 is compared with LEVEL_CEPARATE[0] and level 4 with LEVEL_CEPARATE[3], hence the
    // shift by one.
    for (std::size_t level = 1; level < std::size(gates); ++level)
        EXPECT_EQ(gates[level], ClassicConst::LEVEL_CEPARATE[level - 1]) << level;
}

}  // namespace
}  // namespace ew
