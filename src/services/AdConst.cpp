/*
 * Classifies a placement name by searching the two id lists, so an id added to a list in AdConst.h
 * is recognised here without further change.
 */
#include "services/AdConst.h"

#include <algorithm>

namespace ew {

bool AdConst::PlacementReward(std::string_view placeName) {
    return std::find(REWARDED_VIDEO_PLACEMENT_IDS.begin(), REWARDED_VIDEO_PLACEMENT_IDS.end(), placeName) !=
           REWARDED_VIDEO_PLACEMENT_IDS.end();
}

bool AdConst::PlacementVideo(std::string_view placeName) {
    return std::find(VIDEO_PLACEMENT_IDS.begin(), VIDEO_PLACEMENT_IDS.end(), placeName) !=
           VIDEO_PLACEMENT_IDS.end();
}

}  // namespace ew
