#pragma once
// The one object that speaks to the ad network (AdNetwork, reached as ServiceOf<AdNetwork>): it
// initialises the network with the game identifier (a build setting), shows the banner at the
// bottom centre, chooses the first ready placement of a kind in the order of AdConst, and while a
// video shows it holds the game still (time scale 0) and silent (every mixer group muted). It is
// the game's AdService: scene controllers ask it for ads and listen for the finished notification.
//
// Every end of a video (finished, skipped or failed) first goes to the listeners, then the game's
// time scale and mixer levels are put back as they were before the video: what froze the game
// thaws it, so no listener (and no screen without one) can leave it stopped or muted.
//
// Lives in the start-up scene and survives scene loads, like the audio manager.
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "foundation/SingletonComponent.h"
#include "platform/ads/AdNetwork.h"
#include "platform/ads/AdService.h"
#include "platform/core/ComponentRegistry.h"
#include "platform/core/Task.h"

namespace ew {

class AdManager : public SingletonComponent<AdManager>, public AdService, private AdNetwork::Listener {
public:
    static constexpr const char* kTypeName = "AdManager";
    // The game identifier of this build.
    static const char* const GAME_ID;

    void ShowBannerAd() override;
    void HideBannerAd() override;
    // Waits delay seconds of game time, sends KEY_075 when the network is ready and shows the first
    // ready interstitial.
    Task ShowMovieAd(float delay);
    // Shows the first ready rewarded video.
    void ShowRewardedMovieAd();

    // AdService
    void ShowInterstitial(float delaySeconds) override;
    void ShowRewardedVideo() override { ShowRewardedMovieAd(); }
    int AddFinishedListener(FinishedListener listener) override;
    void RemoveFinishedListener(int id) override;

    bool VideoShowing() const override { return frozen_; }

    static void DescribeFields(FieldList<AdManager>&) {}

    void Awake() override;
    void OnDestroy() override;

private:
    // AdNetwork::Listener
    void OnAdFinish(const std::string& placementId, ShowResult result) override;

    AdNetwork& Network() const;
    // The first placement of the list whose state is ready; empty when none is.
    template <class List>
    std::string ChoosePlacement(const List& ids) const;
    void ShowVideo(const std::string& placementId);
    void Freeze();
    void Thaw();

    std::vector<std::pair<int, FinishedListener>> listeners_;
    int nextListenerId_ = 1;
    bool duplicate_ = false;  // another manager was in charge at Awake: this one does nothing
    bool frozen_ = false;
    float timeScaleBefore_ = 1;
    std::vector<std::pair<std::string, float>> mixerBefore_;
};

}  // namespace ew
