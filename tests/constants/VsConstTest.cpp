/*
 * Checks the versus-mode music tables, where a track and its volume share an index, and the order
 * of the result scores.
 */
#include <gtest/gtest.h>

#include <string>

#include "foundation/ClassicConst.h"
#include "foundation/VsConst.h"

namespace ew {
namespace {

template <class Names, class Volumes>
void ExpectEveryPickHasAVolume(const Names& names, const Volumes& volumes) {
    // The names set the loop's length, so the volume table may be longer but must not be shorter,
    // or volumes[i] would read past its end.
    for (std::size_t i = 0; i < names.size(); ++i) {
        SCOPED_TRACE(names[i]);
        EXPECT_TRUE(names[i].starts_with("BGM_"));
        EXPECT_GT(volumes[i], 0.0f);
        EXPECT_LE(volumes[i], 1.0f);
    }
}

TEST(VsConst, EveryRandomPickHasANameAndAVolume) {
    ExpectEveryPickHasAVolume(VsConst::VS_WAIT_BGM, VsConst::VS_WAIT_BGM_VOLUME);
    ExpectEveryPickHasAVolume(VsConst::VS_BATTLE_BGM, VsConst::VS_BATTLE_BGM_VOLUME);
    EXPECT_EQ(VsConst::VS_WAIT_BGM.size(), VsConst::VS_WAIT_BGM_VOLUME.size());
}

TEST(VsConst, BattleVolumesKeepTheirNamelessEighthValue) {
    // Indices 0 to 6 pair a track with a volume; index 7 has a volume alone, so a pick must be
    // bounded by the name table's size.
    EXPECT_EQ(VsConst::VS_BATTLE_BGM.size(), 7u);
    EXPECT_EQ(VsConst::VS_BATTLE_BGM_VOLUME.size(), 8u);
    EXPECT_FLOAT_EQ(VsConst::VS_BATTLE_BGM_VOLUME[7], 0.15f);
}

TEST(VsConst, TheLastBattleTrackIsTheBeginnerStageMusic) {
    EXPECT_EQ(VsConst::VS_BATTLE_BGM.back(), ClassicConst::audioBgmDic.front().second);
}

TEST(VsConst, AWinScoresMoreThanADrawAndADrawMoreThanALoss) {
    EXPECT_GT(VsConst::VS_WIN_SCORE, VsConst::VS_DRAW_SCORE);
    EXPECT_GT(VsConst::VS_DRAW_SCORE, VsConst::VS_LOSE_SCORE);
}

}  // namespace
}  // namespace ew
