#pragma once
// The ad network as its client library offers it: initialise with the game identifier, readiness
// of the service and of each placement, a banner at a position, a video placement shown full
// screen, and listeners told when a placement is ready, an error happened, a video started and a
// video ended with its result. Every notification arrives on the main thread inside the frame loop.
//
// A phone build provides the library of a real network through ServiceOf<AdNetwork>
// (platform/core/ServiceSlot.h); desktop runs and tests use TestAdNetwork. The default is never
// ready and shows nothing. The network knows nothing of the game: which placement is shown and
// what the game does meanwhile (time, sound) is its caller's.
#include <string>

#include "platform/ads/AdService.h"

namespace ew {

class AdNetwork {
public:
    enum class PlacementState { Ready, NotAvailable, Disabled, Waiting, NoFill };
    enum class BannerPosition { BottomCenter, TopCenter };
    using ShowResult = AdService::ShowResult;

    class Listener {
    public:
        virtual ~Listener() = default;
        virtual void OnAdReady(const std::string& /*placementId*/) {}
        virtual void OnAdError(const std::string& /*message*/) {}
        virtual void OnAdStart(const std::string& /*placementId*/) {}
        virtual void OnAdFinish(const std::string& /*placementId*/, ShowResult /*result*/) {}
    };

    virtual ~AdNetwork() = default;

    virtual void Initialize(const std::string& /*gameId*/, bool /*testMode*/) {}
    virtual bool IsReady() const { return false; }
    virtual PlacementState GetPlacementState(const std::string& /*placementId*/) const {
        return PlacementState::NotAvailable;
    }
    virtual void SetBannerPosition(BannerPosition /*position*/) {}
    virtual void ShowBanner(const std::string& /*placementId*/) {}
    // Hides the banner without destroying it.
    virtual void HideBanner() {}
    // Shows a video placement; its end comes as OnAdFinish.
    virtual void Show(const std::string& /*placementId*/) {}
    // A listener is not owned; it is told until it is removed.
    virtual void AddListener(Listener* /*listener*/) {}
    virtual void RemoveListener(Listener* /*listener*/) {}
};

}  // namespace ew
