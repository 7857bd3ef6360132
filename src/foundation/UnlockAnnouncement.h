#pragma once
// The announcement of what a clear unlocked. The Classic controller stores the unlocks first and
// then hands their numbers here; the announcement provides itself through
// ServiceOf<UnlockAnnouncement> (platform/core/ServiceSlot.h). The default announces nothing.
#include <functional>
#include <vector>

namespace ew {

class UnlockAnnouncement {
public:
    virtual ~UnlockAnnouncement() = default;

    // charNos and modeNos: the catalogue numbers newly unlocked, in catalogue order (either may be
    // empty). True when something is shown: the caller stays paused until resume is called.
    virtual bool AnnounceUnlocks(const std::vector<int>& /*charNos*/, const std::vector<int>& /*modeNos*/,
                                 // NOLINTNEXTLINE(performance-unnecessary-value-param): providers keep it
                                 std::function<void()> /*resume*/) {
        return false;
    }
};

}  // namespace ew
