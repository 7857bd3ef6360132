// The battle scene's small objects: the camera that follows only this device's walker (at 0.3 of
// its x and 0.8 of its y, its own z kept; a fresh target puts it on the walker's x and y for that
// one frame), the stand-alone count-down and the entry stand's stream.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "foundation/Tags.h"
#include "foundation/VersusLink.h"
#include "platform/core/ComponentRegistry.h"
#include "platform/core/GameObject.h"
#include "platform/core/ServiceSlot.h"
#include "platform/core/World.h"
#include "platform/net/NetStream.h"
#include "platform/ui/Text.h"
#include "support/MathAsserts.h"
#include "versus/VSstand.h"
#include "versus/VsCamera.h"
#include "versus/VsCountTimer.h"

namespace ew::test {
namespace {

// This device's walker is the one object named "Mine".
class OneWalkerIsMine : public VersusLink {
public:
    bool IsMine(const GameObject& walker) const override { return walker.name == "Mine"; }
};

TEST(VsCamera, FollowsOnlyTheOwnWalkerAtItsWeightedPosition) {
    ComponentRegistry registry;
    registry.Register<VsCamera>("VsCamera");
    World world(registry);
    AddServiceSlot<VersusLink>(world);
    OneWalkerIsMine link;
    ProvideService<VersusLink>(world, &link);

    GameObject& ghost = world.CreateGameObject("Ghost");
    ghost.tag = Tag::PlayerBody;
    ghost.transform().SetPosition({-8, 2, 0});
    GameObject& mine = world.CreateGameObject("Mine");
    mine.tag = Tag::PlayerBody;
    mine.transform().SetPosition({10, 5, 2});
    GameObject& cameraObject = world.CreateGameObject("Camera");
    cameraObject.transform().SetPosition({0, 1, -21});
    auto& camera = cameraObject.AddComponent<VsCamera>();

    camera.SetObject2ConstraintSource();
    EXPECT_EQ(camera.parent.Get(), &mine);
    EXPECT_EQ(camera.parents.size(), 2u);
    ExpectNear(cameraObject.transform().position(), Vec3(10, 5, -21));

    world.Frame(1.0f / 60.0f);
    ExpectNear(cameraObject.transform().position(), Vec3(3, 4, -21));

    // Without a walker of its own (it died and is not made again yet) the camera stays.
    world.Destroy(mine);
    world.Frame(1.0f / 60.0f);
    camera.SetObject2ConstraintSource();
    world.Frame(1.0f / 60.0f);
    EXPECT_EQ(camera.parent.Get(), nullptr);
    ExpectNear(cameraObject.transform().position(), Vec3(3, 4, -21));
}

// From 4 s the count-down shows 3, 2 and 1, one physics step at a time, and hides its panel once
// less than a second is left, about 3 s on.
TEST(VsCountTimer, CountsThreeTwoOneAndHidesThePanel) {
    ComponentRegistry registry;
    registry.Register<VsCountTimer>("VsCountTimer");
    World world(registry);
    GameObject& panel = world.CreateGameObject("VsCountUI");
    GameObject& holder = world.CreateGameObject("Timer");
    auto& text = holder.AddComponent<Text>();
    auto& timer = holder.AddComponent<VsCountTimer>();
    timer.vsCountUI = &panel;
    timer.timerText = &text;

    std::vector<std::string> shown;
    for (int frame = 0; frame < 175; ++frame) {
        world.Frame(1.0f / 60.0f);
        if (shown.empty() || shown.back() != text.text) shown.push_back(text.text);
    }
    EXPECT_EQ(shown, (std::vector<std::string>{"3", "2", "1"}));
    EXPECT_TRUE(panel.activeSelf()) << "still a second's part left at 2.92 s";
    for (int frame = 0; frame < 10; ++frame) world.Frame(1.0f / 60.0f);
    EXPECT_FALSE(panel.activeSelf());
    EXPECT_EQ(text.text, "0");
}

// The owner writes player 1's flag, then player 2's; another device reads them in that order into
// its own stand, and a stream that ends early leaves the rest as they were.
TEST(VSstand, StreamsBothSidesFlagsInOrder) {
    VSstand owner;
    owner.player1Entry = false;
    owner.player2Entry = true;
    NetStream out = NetStream::Writer();
    owner.SerializeView(out);

    VSstand other;
    other.player1Entry = true;
    NetStream in = NetStream::Reader(out.Take());
    other.SerializeView(in);
    EXPECT_FALSE(other.player1Entry);
    EXPECT_TRUE(other.player2Entry);

    VSstand late;
    late.player2Entry = true;
    NetStream shortStream = NetStream::Reader({wire::Value(true)});
    late.SerializeView(shortStream);
    EXPECT_TRUE(late.player1Entry);
    EXPECT_TRUE(late.player2Entry);
}

}  // namespace
}  // namespace ew::test
