/*
 * Pins down how ad placement ids are sorted into rewarded and interstitial ones, and the order of
 * the two preference lists. The lists and the two checks have to agree on the same twelve ids.
 */
#include <gtest/gtest.h>

#include <string>

#include "services/AdConst.h"

namespace ew {
namespace {

struct PlacementCase {
    std::string id;
    bool rewarded;
    bool interstitial;
};

// The near misses differ by case, a trailing space or an unlisted number, so a prefix or
// case-insensitive match would fail. "Banner" and the empty id belong to neither kind.
TEST(AdConst, PlacementKindsMatchWholeIdsOnly) {
    const PlacementCase cases[] = {
        {"rewardedVideo_30", true, false}, {"rewardedVideo_25", true, false},
        {"rewardedVideo_20", true, false}, {"rewardedVideo_15", true, false},
        {"rewardedVideo_10", true, false}, {"rewardedVideo", true, false},
        {"video_30", false, true},         {"video_25", false, true},
        {"video_20", false, true},         {"video_15", false, true},
        {"video_10", false, true},         {"video", false, true},
        {"Banner", false, false},          {"", false, false},
        {"rewardedvideo", false, false},   {"RewardedVideo_30", false, false},
        {"rewardedVideo_5", false, false}, {"video_35", false, false},
        {"video ", false, false},          {"Video", false, false},
        {"banner", false, false},
    };
    for (const auto& c : cases) {
        // The quotes make the empty id and the one with a trailing space visible in a failure
        // message.
        SCOPED_TRACE("\"" + c.id + "\"");
        EXPECT_EQ(AdConst::PlacementReward(c.id), c.rewarded);
        EXPECT_EQ(AdConst::PlacementVideo(c.id), c.interstitial);
    }
}

TEST(AdConst, PreferenceListsRunFromThirtyDownToThePlainId) {
    const std::string suffixes[] = {"_30", "_25", "_20", "_15", "_10", ""};
    // One suffix list drives both arrays, so index 0 must be the "_30" id and index 5 the plain
    // one.
    for (std::size_t i = 0; i < std::size(suffixes); ++i) {
        EXPECT_EQ(AdConst::REWARDED_VIDEO_PLACEMENT_IDS[i], "rewardedVideo" + suffixes[i]);
        EXPECT_EQ(AdConst::VIDEO_PLACEMENT_IDS[i], "video" + suffixes[i]);
    }
}

}  // namespace
}  // namespace ew
