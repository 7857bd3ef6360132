// A magnet grabbing metal that hangs on a rope by a RopeLink: the grab removes the link (and the
// extra gravity) with the body, and the rope's end falls away instead of following the metal.
#include <gtest/gtest.h>

#include "app/GameSetup.h"
#include "platform/core/GameObject.h"
#include "platform/core/World.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/Rigidbody.h"
#include "platform/rope/Rope.h"
#include "stage/Gravity.h"
#include "stage/MagnetForce.h"
#include "stage/Metal.h"
#include "stage/RopeLink.h"

namespace ew {
namespace {

class MagnetOnARope : public ::testing::Test {
protected:
    MagnetOnARope() {
        GameObject& magnet = world.CreateGameObject("Magnet");
        magnet.transform().SetPosition({0, 3, 0});
        magnet.AddComponent<BoxCollider>().size = {1, 0.5f, 1};
        magnet.AddComponent<MagnetForce>().stageLayer = PhysicsWorld::kDefaultRaycastLayers;
        // A slack rope from a fixed point off to the side down to the metal's top.
        GameObject& ropeObject = world.CreateGameObject("Rope");
        ropeObject.SetActive(false);
        ropeObject.transform().SetPosition({-2, 1, 0});
        rope = &ropeObject.AddComponent<Rope>();
        rope->points.points = {{0, 0, 0}, {1, -1.5f, 0}, {2, -0.6f, 0}};  // slack enough to reach the magnet
        ropeObject.SetActive(true);
        GameObject& pin = world.CreateGameObject("Pin");
        pin.SetActive(false);
        pin.AddComponent<RopeAttachment>().rope = rope;
        pin.SetActive(true);
        metal = &world.CreateGameObject("Metal");
        metal->SetActive(false);
        metal->transform().SetPosition({0, 0, 0});
        metal->AddComponent<BoxCollider>().size = {0.8f, 0.8f, 0.8f};
        metal->AddComponent<Metal>();
        metal->AddComponent<Rigidbody>().constraints = RigidbodyConstraints::FreezeRotation;
        metal->AddComponent<Gravity>();
        auto& link = metal->AddComponent<RopeLink>();
        link.rope = rope;
        link.particle.value = -1;
        metal->SetActive(true);
    }
    void Steps(int n) {
        for (int i = 0; i < n; ++i) world.Frame(1.0f / 60);
    }

    ComponentRegistry registry;
    GameWorld game = MakeGameWorld(registry, GameSetupOptions{});
    World& world = *game.world;
    Rope* rope = nullptr;
    GameObject* metal = nullptr;
};

TEST_F(MagnetOnARope, TheGrabTakesTheRopesHoldAway) {
    Steps(2);
    ASSERT_TRUE(metal->GetComponent<RopeLink>()->IsHolding());
    Steps(90);
    ASSERT_EQ(metal->transform().parent(), &world.Find("Magnet")->transform()) << "grabbed";
    EXPECT_EQ(metal->GetComponent<RopeLink>(), nullptr);
    EXPECT_EQ(metal->GetComponent<Gravity>(), nullptr);
    Steps(60);
    const float end = rope->ParticlePosition(rope->ParticleCount() - 1).y;
    EXPECT_LT(end, metal->transform().position().y - 1.0f) << "the rope's end hangs free below the metal";
}

}  // namespace
}  // namespace ew
