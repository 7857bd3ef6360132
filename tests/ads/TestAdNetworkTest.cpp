// The built-in ad network: what each mode answers, how a video ends (played out, skipped by its
// button, failed, closed by the viewer), that it plays while the game's time stands still, and
// that its notifications reach only the listeners still registered.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "platform/ads/TestAdNetwork.h"
#include "platform/core/ComponentRegistry.h"
#include "platform/core/World.h"
#include "platform/input/Input.h"
#include "platform/ui/UiComponents.h"
#include "platform/ui/UiSystem.h"

namespace ew {
namespace {

using Result = AdNetwork::ShowResult;
using State = AdNetwork::PlacementState;

// Keeps the notifications in the order they came, so a case can check how many there were as well
// as what they said.
struct Recorder : AdNetwork::Listener {
    std::vector<std::string> errors;
    std::vector<std::string> started;
    std::vector<std::pair<std::string, Result>> finished;
    void OnAdError(const std::string& message) override { errors.push_back(message); }
    void OnAdStart(const std::string& id) override { started.push_back(id); }
    void OnAdFinish(const std::string& id, Result result) override { finished.emplace_back(id, result); }
};

// Builds a world with input, UI and the ad network, plus one registered listener. Of the two
// placements, "interstitial" allows skipping and "rewarded" does not.
class TestAdNetworkTest : public testing::Test {
protected:
    TestAdNetworkTest()
        : world(registry),
          input(world.AddSystem<Input>()),
          ui(world.AddSystem<UiSystem>(world)),
          network(world.AddSystem<TestAdNetwork>(
              world, std::vector<TestAdPlacement>{{"interstitial", true}, {"rewarded", false}})) {
        RegisterUiComponents(registry);
        input.SetScreenSize(1080, 1920);
        network.AddListener(&recorder);
        network.Initialize("1234567", false);
    }
    void Frames(int n) {
        // Steps of a sixtieth of a second: 60 frames make one second and 300 make five.
        for (int i = 0; i < n; ++i) world.Frame(1.0f / 60.0f);
    }
    // Passing true also finds inactive objects, which lets a test tell a hidden overlay from one
    // that was never made.
    GameObject* Overlay(const char* path) const { return world.Find(path, true); }
    void Tap(Vec2 topLeft) {
        for (auto kind : {InputEvent::Kind::PointerDown, InputEvent::Kind::PointerUp}) {
            // Tap takes y from the top while the input counts it from the bottom: 150 becomes 1770
            // on the 1920-high screen. Press and release each get a frame of their own, so the UI
            // sees them one after the other.
            input.Queue(InputEvent::Finger(kind, 0, {topLeft.x, 1920 - topLeft.y}));
            Frames(1);
        }
    }

    // Members are built in this order: the world needs the registry, and the three references need
    // the world that owns their systems.
    ComponentRegistry registry;
    World world;
    Input& input;
    UiSystem& ui;
    TestAdNetwork& network;
    Recorder recorder;
};

TEST_F(TestAdNetworkTest, EachModeAnswersAndEndsAVideoAsItSays) {
    struct Case {
        TestAdMode mode;
        bool ready;
        State state;
        std::optional<Result> result;  // after the video's length; nullopt: still playing
        int frames;
    };
    // A ready video runs for 300 frames, so 299 must leave it playing. The other modes have ended
    // by frame 61, just over one second, although Fail and Skip report themselves ready
    // beforehand.
    const std::vector<Case> cases{
        {TestAdMode::Ready, true, State::Ready, Result::Finished, 300},
        {TestAdMode::Ready, true, State::Ready, std::nullopt, 299},  // 5 s to the end
        {TestAdMode::Unready, false, State::Waiting, Result::Failed, 61},
        {TestAdMode::Fail, true, State::Ready, Result::Failed, 61},
        {TestAdMode::Skip, true, State::Ready, Result::Skipped, 61},
    };
    for (const Case& c : cases) {
        const std::string where =
            "mode " + std::to_string(static_cast<int>(c.mode)) + ", " + std::to_string(c.frames) + " frames";
        // The network and its listener are shared by the cases, so the record is emptied to keep
        // one case's results out of the next.
        recorder = {};
        network.SetMode(c.mode);
        EXPECT_EQ(network.IsReady(), c.ready) << where;
        EXPECT_EQ(network.GetPlacementState("rewarded"), c.state) << where;
        // An id that was not configured is NotAvailable in every mode, even where the known
        // placement is Ready.
        EXPECT_EQ(network.GetPlacementState("unknown"), State::NotAvailable) << where;
        network.Show("rewarded");
        // The start is reported even in the modes that go on to fail or skip, and within Show
        // itself, before a frame has run.
        EXPECT_EQ(recorder.started, std::vector<std::string>{"rewarded"}) << where;
        EXPECT_TRUE(Overlay("AdOverlay/Video")->activeInHierarchy()) << where;
        Frames(c.frames);
        if (c.result) {
            ASSERT_EQ(recorder.finished.size(), 1u) << where;
            EXPECT_EQ(recorder.finished[0], std::make_pair(std::string("rewarded"), *c.result)) << where;
            EXPECT_FALSE(Overlay("AdOverlay/Video")->activeInHierarchy()) << where;
            // An error message is expected only in Unready mode, the one case with ready false.
            // Fail ends as Failed too, but without a message.
            EXPECT_EQ(recorder.errors.empty(), c.ready) << where;
        } else {
            EXPECT_TRUE(recorder.finished.empty()) << where;
            // The 300th frame ends the video. This proves the exact length and also clears the
            // screen for the next case, since a Show during a running video is dropped.
            Frames(1);
            ASSERT_EQ(recorder.finished.size(), 1u) << where;
        }
    }
}

TEST_F(TestAdNetworkTest, OnlyAPlacementThatAllowsItHasASkipButtonWhichEndsTheVideoSkipped) {
    network.Show("rewarded");
    Frames(1);
    // The button object exists for this placement too, but stays inactive.
    EXPECT_FALSE(Overlay("AdOverlay/Video/Skip")->activeInHierarchy());
    Frames(300);
    ASSERT_EQ(recorder.finished.size(), 1u);

    // The game's time stands still while the video plays on in real time.
    world.time().SetTimeScale(0);
    network.Show("interstitial");
    Frames(60);
    ASSERT_TRUE(Overlay("AdOverlay/Video/Skip")->activeInHierarchy());
    // This is 910 from the left and 150 from the top, a point on the skip button near the upper
    // right corner.
    Tap({1080 - 170, 150});
    // The count includes the rewarded video that finished earlier, so the skipped one is the
    // second entry.
    ASSERT_EQ(recorder.finished.size(), 2u);
    EXPECT_EQ(recorder.finished[1], std::make_pair(std::string("interstitial"), Result::Skipped));
}

TEST_F(TestAdNetworkTest, APlacementWithoutFillIsNotReadyAndAVideoAtATimeShows) {
    network.SetUnreadyPlacements({"rewarded"});
    // A placement listed as unready answers NoFill, unlike Unready mode, where the same query
    // answers Waiting; the other placement is unaffected.
    EXPECT_EQ(network.GetPlacementState("rewarded"), State::NoFill);
    EXPECT_EQ(network.GetPlacementState("interstitial"), State::Ready);
    network.Show("interstitial");
    network.Show("rewarded");  // dropped: one is showing
    EXPECT_EQ(network.showing(), "interstitial");
    Frames(301);
    // A single result after 301 frames shows that the second Show was neither started nor queued.
    ASSERT_EQ(recorder.finished.size(), 1u);
    EXPECT_EQ(recorder.finished[0].first, "interstitial");
}

// Removes one listener from inside another's callback, which changes the listener list while the
// network is going through it.
TEST_F(TestAdNetworkTest, AListenerRemovedWhileAnotherIsToldHearsNothingMore) {
    struct Remover : AdNetwork::Listener {
        TestAdNetwork* network = nullptr;
        AdNetwork::Listener* other = nullptr;
        void OnAdFinish(const std::string&, Result) override { network->RemoveListener(other); }
    } remover;
    Recorder late;
    network.RemoveListener(&recorder);
    remover.network = &network;
    remover.other = &late;
    // The order matters: remover is added first so that it is told first and late is gone before
    // its own turn comes.
    network.AddListener(&remover);
    network.AddListener(&late);
    network.SetMode(TestAdMode::Skip);
    network.Show("rewarded");
    Frames(61);
    EXPECT_TRUE(late.finished.empty());
    // The start did reach late, so the missing finish comes from the removal and not from a
    // listener that was never registered.
    EXPECT_EQ(late.started.size(), 1u);
}

TEST_F(TestAdNetworkTest, TheBannerShowsOnlyForAReadyPlacementAndHidesAgain) {
    network.ShowBanner("unknown");
    // A null result means the banner object was not even created for an unknown placement.
    EXPECT_EQ(Overlay("AdOverlay/Banner"), nullptr);
    network.ShowBanner("interstitial");
    ASSERT_NE(Overlay("AdOverlay/Banner"), nullptr);
    EXPECT_TRUE(Overlay("AdOverlay/Banner")->activeInHierarchy());
    network.HideBanner();
    // Hiding switches the banner off but keeps the object, so it can still be found here.
    EXPECT_FALSE(Overlay("AdOverlay/Banner")->activeInHierarchy());
}

}  // namespace
}  // namespace ew
