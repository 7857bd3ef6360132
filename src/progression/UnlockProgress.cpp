/*
 * Looks up the saved counter and labels for an unlock type and turns progress into a bar fraction,
 * with the same type numbers and defaults as Unlock::UnlockCheck.
 */
#include "progression/UnlockProgress.h"

#include <algorithm>

#include "foundation/SaveConst.h"
#include "foundation/SaveData.h"

namespace ew {

std::optional<UnlockProgress> UnlockProgress::Of(World& world, int unlockType) {
    SaveData& save = SaveData::Of(world);
    switch (unlockType) {
        case 1:
            return UnlockProgress{save.GetInt(SaveConst::KEY_REACH_STAGE, 0), "LV", "CLEAR"};
        case 2:
            return UnlockProgress{save.GetInt(SaveConst::KEY_VSENTRY, 0), "VS", "ENTRY"};
        case 3:
            return UnlockProgress{save.GetInt(SaveConst::KEY_VSWIN, 0), "VS", "WIN"};
        case 4:
            return UnlockProgress{save.GetInt(SaveConst::KEY_SCORE, 0), "VS", "SCORE"};
        case 6:
            return UnlockProgress{save.GetInt(SaveConst::KEY_TOTAL_LOGIN_DAY, 1), "LOGIN", "DAY"};
        default:
            return std::nullopt;
    }
}

float UnlockProgress::Fill(int counter, int point) {
    // Keeps a point of 0 out of the division below.
    if (point <= 0) return 1;
    // The casts keep the fraction: 5 of 20 gives 0.25, where int division gives 0. 30 of 20 is cut
    // from 1.5 to 1.
    return std::clamp(static_cast<float>(counter) / static_cast<float>(point), 0.0f, 1.0f);
}

}  // namespace ew
