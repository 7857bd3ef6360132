/*
 * Plays the part of an ad network inside the game, with a banner and a full-screen video drawn on
 * an overlay canvas of its own. Show fixes the outcome and length of a video from the mode and the
 * placement's state; AfterSequences then advances it frame by frame until EndVideo reports the
 * result. A non-empty video_.placementId is the mark of a running video, which Show, the skip
 * button and AfterSequences check. Initialize has to come first, since until then no placement is
 * Ready.
 */
#include "platform/ads/TestAdNetwork.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "platform/core/GameObject.h"
#include "platform/core/World.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiImage.h"

namespace ew {
namespace {

// Above every canvas of the game's scenes.
constexpr int kOverlaySortOrder = 10000;
constexpr float kBannerHeight = 180;  // its label stays clear of the bottom edge on tall screens
constexpr float kPictureSize = 240;

// Adds the RectTransform with a centred pivot; a caller that needs another pivot changes it on the
// returned reference, as the banner does.
RectTransform& Rect(GameObject& object, Vec2 anchorMin, Vec2 anchorMax, Vec2 size, Vec2 position) {
    auto& rect = object.AddComponent<RectTransform>();
    rect.anchorMin = anchorMin;
    rect.anchorMax = anchorMax;
    rect.pivot = {0.5f, 0.5f};
    rect.sizeDelta = size;
    rect.anchoredPosition = position;
    return rect;
}

Text& Label(World& world, GameObject& parent, const char* name, Vec2 anchor, Vec2 size, Vec2 position,
            float fontSize) {
    GameObject& object = world.CreateGameObject(name, &parent.transform());
    Rect(object, anchor, anchor, size, position);
    auto& text = object.AddComponent<Text>();
    text.fontSize = fontSize;
    text.alignment = TextAnchor::MiddleCenter;
    // Keeps the label from taking the press meant for the button it may lie on, such as Skip.
    text.raycastTarget = false;
    return text;
}

// A slow walk round the colour wheel, for the test video's picture.
Color Hue(float turns) {
    // Three cosines a third of a turn apart, each kept within 0 to 1. At turns 0 red is 1 while
    // green and blue are 0.25.
    auto channel = [turns](float offset) { return 0.5f + 0.5f * std::cos(6.2831853f * (turns + offset)); };
    return {channel(0), channel(1.0f / 3), channel(2.0f / 3), 1};
}

}  // namespace

TestAdNetwork::TestAdNetwork(World& world, std::vector<TestAdPlacement> placements, Mode mode)
    : world_(world), placements_(std::move(placements)), mode_(mode) {}

void TestAdNetwork::Initialize(const std::string& /*gameId*/, bool /*testMode*/) {
    if (initialized_) return;
    initialized_ = true;
    // The ready notices wait for the next AfterSequences, so a listener added just after this call
    // still hears them.
    readyPending_ = true;
}

bool TestAdNetwork::IsReady() const {
    return initialized_ && mode_ != Mode::Unready;
}

const TestAdPlacement* TestAdNetwork::Find(const std::string& placementId) const {
    const auto it = std::find_if(placements_.begin(), placements_.end(),
                                 [&](const TestAdPlacement& p) { return p.id == placementId; });
    return it == placements_.end() ? nullptr : &*it;
}

// The order of the checks decides the answer: an unknown placement is NotAvailable even before
// Initialize, and one listed in unready_ reports NoFill only once the network itself is ready.
AdNetwork::PlacementState TestAdNetwork::GetPlacementState(const std::string& placementId) const {
    if (!Find(placementId)) return PlacementState::NotAvailable;
    if (!IsReady()) return PlacementState::Waiting;
    if (unready_.count(placementId)) return PlacementState::NoFill;
    return PlacementState::Ready;
}

void TestAdNetwork::SetBannerPosition(BannerPosition position) {
    // Remembered even when no banner exists yet; ShowBanner applies it after building the overlay.
    bannerPosition_ = position;
    if (GameObject* banner = banner_.Get()) {
        auto* rect = banner->GetComponent<RectTransform>();
        // Anchor and pivot share the same y, so the banner lies wholly on screen: at 0 it grows up
        // from the bottom edge, at 1 it hangs down from the top.
        const float y = position == BannerPosition::BottomCenter ? 0.0f : 1.0f;
        rect->anchorMin = {0, y};
        rect->anchorMax = {1, y};
        rect->pivot = {0.5f, y};
    }
}

void TestAdNetwork::ShowBanner(const std::string& placementId) {
    // A placement that is not ready changes nothing, so a banner already showing stays as it is.
    if (GetPlacementState(placementId) != PlacementState::Ready) return;
    BuildOverlay();
    if (Text* text = bannerText_.Get()) text->text = "Test ad \xC2\xB7 " + placementId;
    SetBannerPosition(bannerPosition_);
    banner_->SetActive(true);
}

void TestAdNetwork::HideBanner() {
    if (GameObject* banner = banner_.Get()) banner->SetActive(false);
}

void TestAdNetwork::Show(const std::string& placementId) {
    // One video at a time, as a network's full-screen player.
    if (!video_.placementId.empty()) return;
    const TestAdPlacement* placement = Find(placementId);
    const bool ready = GetPlacementState(placementId) == PlacementState::Ready;
    // Set before any listener is told, so a Show called from within OnAdError is turned away by
    // the check above.
    video_ = Video{placementId};
    if (!ready || mode_ == Mode::Fail) {
        // A video that cannot play ends failed, after a moment that shows why.
        if (!ready) Notify([&](Listener& l) { l.OnAdError("placement " + placementId + " is not ready"); });
        video_.outcome = ShowResult::Failed;
        video_.length = kShortSeconds;
    } else if (mode_ == Mode::Skip) {
        video_.outcome = ShowResult::Skipped;
        video_.length = kShortSeconds;
    } else {
        video_.outcome = ShowResult::Finished;
        video_.length = kVideoSeconds;
    }
    // An unknown placement has no entry to show, so a temporary one carries its id; such a video
    // is always a failing one.
    ShowVideoOverlay(placement ? *placement : TestAdPlacement{placementId},
                     video_.outcome == ShowResult::Failed);
    // Sent for a failing video too, so its later OnAdFinish has a matching start.
    Notify([&](Listener& l) { l.OnAdStart(placementId); });
}

void TestAdNetwork::AddListener(Listener* listener) {
    // Null and repeated listeners are ignored, so nobody is told twice.
    if (listener && std::find(listeners_.begin(), listeners_.end(), listener) == listeners_.end())
        listeners_.push_back(listener);
}

void TestAdNetwork::RemoveListener(Listener* listener) {
    listeners_.erase(std::remove(listeners_.begin(), listeners_.end(), listener), listeners_.end());
}

template <class Fn>
void TestAdNetwork::Notify(Fn fn) {
    // A listener may remove itself (or another) while it is told.
    const std::vector<Listener*> listeners = listeners_;
    // Looping over the copy stays valid while listeners_ changes, and the search skips one removed
    // earlier in the same round. A listener added meanwhile is first told at the next notice.
    for (Listener* l : listeners)
        if (std::find(listeners_.begin(), listeners_.end(), l) != listeners_.end()) fn(*l);
}

void TestAdNetwork::AfterSequences(World& world) {
    if (readyPending_) {
        readyPending_ = false;
        for (const TestAdPlacement& p : placements_)
            if (GetPlacementState(p.id) == PlacementState::Ready)
                Notify([&](Listener& l) { l.OnAdReady(p.id); });
    }
    if (video_.placementId.empty()) return;
    // Unscaled time lets the video run on while the game's time scale is 0.
    video_.played += world.time().unscaledDeltaTime();
    // Checked before the length, so a skip pressed as the video runs out still counts as Skipped.
    if (video_.skipPressed) {
        video_.outcome = ShowResult::Skipped;
        EndVideo();
        return;
    }
    if (video_.played >= video_.length) {
        EndVideo();
        return;
    }
    AnimateVideo();
}

void TestAdNetwork::EndVideo() {
    // The state is cleared and the panel hidden before listeners are told, so a listener may start
    // the next video from OnAdFinish without its panel being switched off again.
    const Video ended = std::exchange(video_, Video{});
    if (GameObject* panel = videoPanel_.Get()) panel->SetActive(false);
    Notify([&](Listener& l) { l.OnAdFinish(ended.placementId, ended.outcome); });
}

void TestAdNetwork::BuildOverlay() {
    // Built at the first banner or video and reused afterwards; it survives scene loads, as its
    // handles are kept here.
    if (overlay_) return;
    GameObject& root = world_.CreateGameObject("AdOverlay");
    world_.DontDestroyOnLoad(root);
    root.AddComponent<Canvas>().sortOrder = kOverlaySortOrder;
    overlay_ = &root;

    GameObject& banner = world_.CreateGameObject("Banner", &root.transform());
    Rect(banner, {0, 0}, {1, 0}, {0, kBannerHeight}, {0, 0}).pivot = {0.5f, 0};
    banner.AddComponent<UiImage>().color = {0.12f, 0.12f, 0.16f, 0.94f};
    bannerText_ = &Label(world_, banner, "Text", {0.5f, 0.5f}, {900, 80}, {0, 0}, 40);
    banner.SetActive(false);
    banner_ = &banner;

    GameObject& panel = world_.CreateGameObject("Video", &root.transform());
    Rect(panel, {0, 0}, {1, 1}, {0, 0}, {0, 0});
    // Opaque and a raycast target: nothing under the video can be pressed.
    panel.AddComponent<UiImage>().color = {0.02f, 0.02f, 0.05f, 1};
    GameObject& picture = world_.CreateGameObject("Picture", &panel.transform());
    picture_ = &Rect(picture, {0.5f, 0.5f}, {0.5f, 0.5f}, {kPictureSize, kPictureSize}, {0, 0});
    pictureImage_ = &picture.AddComponent<UiImage>();
    pictureImage_->raycastTarget = false;
    title_ = &Label(world_, panel, "Title", {0.5f, 0.5f}, {960, 100}, {0, 560}, 56);
    countdown_ = &Label(world_, panel, "Countdown", {0.5f, 0.5f}, {400, 140}, {0, -560}, 110);
    GameObject& skip = world_.CreateGameObject("Skip", &panel.transform());
    Rect(skip, {1, 1}, {1, 1}, {260, 140}, {-170, -150});
    skip.AddComponent<UiImage>().color = {0.85f, 0.85f, 0.9f, 1};
    // The press only sets a flag. The video ends in the next AfterSequences, so OnAdFinish is not
    // sent from inside the button's click.
    skip.AddComponent<Button>().AddListener([this] {
        if (!video_.placementId.empty()) video_.skipPressed = true;
    });
    Text& skipLabel = Label(world_, skip, "Label", {0.5f, 0.5f}, {240, 120}, {0, 0}, 44);
    skipLabel.text = "Skip \xE2\x96\xB8";
    skipLabel.color = {0.05f, 0.05f, 0.1f, 1};
    skip_ = &skip;
    panel.SetActive(false);
    videoPanel_ = &panel;
}

void TestAdNetwork::ShowVideoOverlay(const TestAdPlacement& placement, bool failing) {
    BuildOverlay();
    title_->text = failing ? "The video could not be played" : "Test video \xC2\xB7 " + placement.id;
    countdown_->text.clear();
    // A failing video offers no skip, whatever its placement allows, and ends by itself after
    // kShortSeconds.
    skip_->SetActive(placement.skippable && !failing);
    picture_->gameObject().SetActive(!failing);
    videoPanel_->SetActive(true);
    AnimateVideo();
}

void TestAdNetwork::AnimateVideo() {
    // A failed video keeps the countdown cleared by ShowVideoOverlay, and its picture is hidden.
    if (!videoPanel_ || video_.outcome == ShowResult::Failed) return;
    const float t = video_.played;
    // The picture circles the middle of the screen, changing colour as it goes.
    picture_->anchoredPosition = {260 * std::cos(t * 2.1f), 200 * std::sin(t * 2.1f)};
    pictureImage_->color = Hue(t / 4);
    // Rounded up, so 2.3 seconds left shows 3 and 0 appears only when no time is left.
    countdown_->text = std::to_string(static_cast<int>(std::ceil(std::max(video_.length - t, 0.0f))));
}

}  // namespace ew
