/*
 * Shows banners and video ads through the world's AdNetwork and halts the game around each video.
 * Interstitial and rewarded requests both pick a ready placement and go through ShowVideo, which
 * freezes time and sound; when the network reports the end, OnAdFinish tells the listeners and
 * then thaws. frozen_ marks the span between the two. Awake has to run first, since it initialises
 * the network and adds this object as its listener.
 */
#include "services/AdManager.h"

#include <algorithm>

#include "platform/audio/AudioMixer.h"
#include "platform/core/GameObject.h"
#include "platform/core/ServiceSlot.h"
#include "platform/core/World.h"
#include "services/AdConst.h"
#include "services/AnalyticsConst.h"
#include "services/AnalyticsManager.h"

#ifndef EMBERWALK_AD_GAME_ID
#error "EMBERWALK_AD_GAME_ID comes from the build configuration (config/ad-service.cmake)"
#endif

namespace ew {

const char* const AdManager::GAME_ID = EMBERWALK_AD_GAME_ID;

void AdManager::Awake() {
    // An instance that stands down registers nothing here, and duplicate_ makes OnDestroy skip the
    // matching removal.
    if (!TakeChargeOrStandDown()) {
        duplicate_ = true;
        return;
    }
    // Normal mode: the network's own test mode stays off in every build.
    Network().Initialize(GAME_ID, false);
    Network().AddListener(this);
    ProvideService<AdService>(world(), this);
}

void AdManager::OnDestroy() {
    if (duplicate_) return;
    Network().RemoveListener(this);
    // With the listener removed, OnAdFinish can no longer end the freeze, so time scale and mixer
    // levels are restored here.
    if (frozen_) Thaw();
}

AdNetwork& AdManager::Network() const {
    return ServiceOf<AdNetwork>(world());
}

template <class List>
std::string AdManager::ChoosePlacement(const List& ids) const {
    // Takes the first ready id in list order: with video_30 not ready and video_25 ready, video_25
    // is chosen. If none is ready, the callers show nothing.
    const AdNetwork& network = Network();
    const auto it = std::find_if(ids.begin(), ids.end(), [&](const std::string& id) {
        return network.GetPlacementState(id) == AdNetwork::PlacementState::Ready;
    });
    return it == ids.end() ? std::string() : *it;
}

void AdManager::ShowBannerAd() {
    AdNetwork& network = Network();
    if (!network.IsReady() ||
        network.GetPlacementState(AdConst::BANNER_PLACEMENT_ID) != AdNetwork::PlacementState::Ready)
        return;
    network.SetBannerPosition(AdNetwork::BannerPosition::BottomCenter);
    network.ShowBanner(AdConst::BANNER_PLACEMENT_ID);
}

void AdManager::HideBannerAd() {
    Network().HideBanner();
}

void AdManager::ShowInterstitial(float delaySeconds) {
    StartSequence(ShowMovieAd(delaySeconds));
}

// Readiness is tested after the wait, because it can change meanwhile. The event goes out before a
// placement is chosen, so it counts attempts with a ready network, not videos shown.
Task AdManager::ShowMovieAd(float delay) {
    // 1.
    co_await Seconds(delay);
    // 2.
    if (!Network().IsReady()) co_return;
    // 3.
    if (auto* analytics = world().GetSystem<AnalyticsManager>())
        analytics->AnalyticsEventRegister(AnalyticsConst::KEY_075);
    // 4.-5.
    const std::string placement = ChoosePlacement(AdConst::VIDEO_PLACEMENT_IDS);
    if (!placement.empty()) ShowVideo(placement);
}

void AdManager::ShowRewardedMovieAd() {
    // 1.
    if (!Network().IsReady()) return;
    // 2.-3.
    const std::string placement = ChoosePlacement(AdConst::REWARDED_VIDEO_PLACEMENT_IDS);
    if (!placement.empty()) ShowVideo(placement);
}

void AdManager::ShowVideo(const std::string& placementId) {
    // One video at a time: a second request while one shows is dropped.
    if (frozen_) return;
    // Freezing comes before Show, so that a finish reported from inside Show would already find
    // frozen_ set and thaw again.
    Freeze();
    Network().Show(placementId);
}

void AdManager::Freeze() {
    frozen_ = true;
    // Must be read before the scale is set to 0, or Thaw would restore a stopped clock. A second
    // Freeze without a Thaw would do the same, which the frozen_ test in ShowVideo prevents.
    timeScaleBefore_ = world().time().timeScale();
    world().time().SetTimeScale(0);
    mixerBefore_.clear();
    if (auto* mixer = world().GetSystem<AudioMixer>()) {
        for (const std::string& group : mixer->groups()) {
            float level = 0;
            mixer->GetFloat(group, level);
            mixerBefore_.emplace_back(group, level);
            mixer->SetFloat(group, AudioMixer::kSilentDb);
        }
    }
}

void AdManager::Thaw() {
    frozen_ = false;
    world().time().SetTimeScale(timeScaleBefore_);
    if (auto* mixer = world().GetSystem<AudioMixer>())
        for (const auto& [group, level] : mixerBefore_) mixer->SetFloat(group, level);
    mixerBefore_.clear();
}

int AdManager::AddFinishedListener(FinishedListener listener) {
    const int id = nextListenerId_++;
    listeners_.emplace_back(id, std::move(listener));
    return id;
}

void AdManager::RemoveFinishedListener(int id) {
    std::erase_if(listeners_, [id](const auto& entry) { return entry.first == id; });
}

void AdManager::OnAdFinish(const std::string& placementId, ShowResult result) {
    // A listener may add or remove listeners (a scene it ends) while it is told.
    const auto listeners = listeners_;
    for (const auto& [id, listener] : listeners) {
        // Looks in the live list, not the copy, so a listener removed by an earlier one is not
        // called; one added meanwhile waits for the next finish.
        const bool stillThere = std::any_of(listeners_.begin(), listeners_.end(),
                                            [id = id](const auto& entry) { return entry.first == id; });
        if (stillThere) listener(placementId, result);
    }
    // The thaw follows the last listener, so listeners run while time and sound are still frozen.
    if (frozen_) Thaw();
}

}  // namespace ew
