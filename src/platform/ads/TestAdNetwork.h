#pragma once
// The built-in ad network of desktop runs and tests: it answers like a hosted network but plays
// its ads itself. The banner is a strip drawn at its position; a video is a full-screen test
// video (a moving picture with a count-down, and a skip button where the placement allows it),
// drawn on a canvas above every other and played in unscaled time, so it runs on while the game's
// time stands still. The mode makes every result of a video reachable:
//
//   ready    the service and every configured placement are ready; a video plays to its end
//            (finished) unless its skip button is pressed (skipped)
//   unready  the service is not ready: nothing is shown
//   fail     a video shows its failure for a moment and ends failed
//   skip     a video plays for a moment and is closed by the viewer (skipped)
//
// Single placements can be made not ready (no fill) on top of the mode. A placement that was not
// configured is not available. The overlay's objects are "AdOverlay/Banner" and
// "AdOverlay/Video" with "Skip"; they are made on first use and survive scene loads.
#include <set>
#include <string>
#include <vector>

#include "platform/ads/AdNetwork.h"
#include "platform/ads/TestAdMode.h"
#include "platform/core/EngineSystem.h"
#include "platform/core/Object.h"

namespace ew {

class GameObject;
class Text;
class RectTransform;
class UiImage;
class World;

struct TestAdPlacement {
    std::string id;
    bool skippable = false;  // the video shows a skip button
};

class TestAdNetwork final : public EngineSystem, public AdNetwork {
public:
    using Mode = TestAdMode;
    // The length of a video played to its end, and of a failure or a viewer's skip in those modes.
    static constexpr float kVideoSeconds = 5.0f;
    static constexpr float kShortSeconds = 1.0f;

    TestAdNetwork(World& world, std::vector<TestAdPlacement> placements, Mode mode = Mode::Ready);

    void SetMode(Mode mode) { mode_ = mode; }
    Mode mode() const { return mode_; }
    // These placements report no fill (the others follow the mode).
    void SetUnreadyPlacements(std::set<std::string> ids) { unready_ = std::move(ids); }
    // The placement whose video is showing; empty when none.
    const std::string& showing() const { return video_.placementId; }

    // AdNetwork
    void Initialize(const std::string& gameId, bool testMode) override;
    bool IsReady() const override;
    PlacementState GetPlacementState(const std::string& placementId) const override;
    void SetBannerPosition(BannerPosition position) override;
    void ShowBanner(const std::string& placementId) override;
    void HideBanner() override;
    void Show(const std::string& placementId) override;
    void AddListener(Listener* listener) override;
    void RemoveListener(Listener* listener) override;

    // Plays the showing video on by the frame's unscaled time and sends its notifications.
    void AfterSequences(World& world) override;

private:
    struct Video {
        std::string placementId;  // empty: none
        ShowResult outcome = ShowResult::Finished;
        float length = 0;
        float played = 0;
        bool skipPressed = false;
    };

    const TestAdPlacement* Find(const std::string& placementId) const;
    void BuildOverlay();
    void ShowVideoOverlay(const TestAdPlacement& placement, bool failing);
    void AnimateVideo();
    void EndVideo();
    template <class Fn>
    void Notify(Fn fn);

    World& world_;
    std::vector<TestAdPlacement> placements_;
    Mode mode_;
    std::set<std::string> unready_;
    std::vector<Listener*> listeners_;
    bool initialized_ = false;
    bool readyPending_ = false;  // the ready notifications follow the initialisation by a frame
    BannerPosition bannerPosition_ = BannerPosition::BottomCenter;
    Video video_;

    Handle<GameObject> overlay_;
    Handle<GameObject> banner_;
    Handle<Text> bannerText_;
    Handle<GameObject> videoPanel_;
    Handle<RectTransform> picture_;
    Handle<UiImage> pictureImage_;
    Handle<Text> title_;
    Handle<Text> countdown_;
    Handle<GameObject> skip_;
};

}  // namespace ew
