// The battle camera follows only this device's walker, at 0.3 of its x and 0.8 of its y, its own z
// kept; a fresh target puts it on the walker's x and y for that one frame.
#include <gtest/gtest.h>

#include "foundation/Tags.h"
#include "foundation/VersusLink.h"
#include "platform/core/ComponentRegistry.h"
#include "platform/core/GameObject.h"
#include "platform/core/ServiceSlot.h"
#include "platform/core/World.h"
#include "support/MathAsserts.h"
#include "versus/VsCamera.h"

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

}  // namespace
}  // namespace ew::test
