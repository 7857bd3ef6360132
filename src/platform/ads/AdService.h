#pragma once
// The ad service as the game sees it: a banner at the bottom of the screen, interstitial videos
// and rewarded videos, and the notification that a video has ended with its result. A provider
// (a hosted service on phones, a test provider in tests) implements it and is registered through
// ServiceOf<AdService> (platform/core/ServiceSlot.h); the default shows nothing and never notifies.
//
// Placement choice, readiness and the muting of the game while a video runs belong to the
// provider; the game only asks and reacts to the finished notification, which arrives on the main
// thread inside the frame loop.
#include <functional>
#include <string>

namespace ew {

class AdService {
public:
    enum class ShowResult { Failed, Skipped, Finished };
    using FinishedListener = std::function<void(const std::string& placementId, ShowResult result)>;

    virtual ~AdService() = default;

    virtual void ShowBannerAd() {}
    virtual void HideBannerAd() {}
    // An interstitial video after delaySeconds of game time, when one is ready.
    virtual void ShowInterstitial(float /*delaySeconds*/) {}
    // A rewarded video, when one is ready; the reward follows its finished notification.
    virtual void ShowRewardedVideo() {}
    // Whether a video asked for here is showing now (its finished notification still to come).
    virtual bool VideoShowing() const { return false; }

    // Every listener hears each finished video until it is removed by the id returned.
    // NOLINTNEXTLINE(performance-unnecessary-value-param): a provider keeps the listener
    virtual int AddFinishedListener(FinishedListener /*listener*/) { return 0; }
    virtual void RemoveFinishedListener(int /*id*/) {}
};

}  // namespace ew
