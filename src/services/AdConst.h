#pragma once
// Ad placement identifiers and the interstitial thresholds. Each placement kind is tried in the order
// of its list: the first ready placement is shown.
#include <array>
#include <string>
#include <string_view>

namespace ew {

class AdConst {
public:
    static inline const std::string REWARDED_VIDEO_30_PLACEMENT_ID = "rewardedVideo_30";
    static inline const std::string REWARDED_VIDEO_25_PLACEMENT_ID = "rewardedVideo_25";
    static inline const std::string REWARDED_VIDEO_20_PLACEMENT_ID = "rewardedVideo_20";
    static inline const std::string REWARDED_VIDEO_15_PLACEMENT_ID = "rewardedVideo_15";
    static inline const std::string REWARDED_VIDEO_10_PLACEMENT_ID = "rewardedVideo_10";
    static inline const std::string REWARDED_VIDEO_PLACEMENT_ID = "rewardedVideo";
    static inline const std::string BANNER_PLACEMENT_ID = "Banner";
    static inline const std::string VIDEO_30_PLACEMENT_ID = "video_30";
    static inline const std::string VIDEO_25_PLACEMENT_ID = "video_25";
    static inline const std::string VIDEO_20_PLACEMENT_ID = "video_20";
    static inline const std::string VIDEO_15_PLACEMENT_ID = "video_15";
    static inline const std::string VIDEO_10_PLACEMENT_ID = "video_10";
    static inline const std::string VIDEO_PLACEMENT_ID = "video";

    // An interstitial is due after this many classic clears.
    static constexpr int clearAdLine = 5;
    // Interstitials start only once the reached stage is beyond this number.
    static constexpr int stageAdLine = 50;

    // The rewarded and the interstitial placements, first choice first.
    static inline const std::array<std::string, 6> REWARDED_VIDEO_PLACEMENT_IDS{
        REWARDED_VIDEO_30_PLACEMENT_ID, REWARDED_VIDEO_25_PLACEMENT_ID, REWARDED_VIDEO_20_PLACEMENT_ID,
        REWARDED_VIDEO_15_PLACEMENT_ID, REWARDED_VIDEO_10_PLACEMENT_ID, REWARDED_VIDEO_PLACEMENT_ID,
    };
    static inline const std::array<std::string, 6> VIDEO_PLACEMENT_IDS{
        VIDEO_30_PLACEMENT_ID, VIDEO_25_PLACEMENT_ID, VIDEO_20_PLACEMENT_ID,
        VIDEO_15_PLACEMENT_ID, VIDEO_10_PLACEMENT_ID, VIDEO_PLACEMENT_ID,
    };

    // True when placeName is exactly one of the rewarded placement ids.
    static bool PlacementReward(std::string_view placeName);
    // True when placeName is exactly one of the interstitial placement ids.
    static bool PlacementVideo(std::string_view placeName);
};

}  // namespace ew
