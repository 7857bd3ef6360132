// The magnet on a small world: what its search lifts, and the grab on contact of metal that has
// no rigid body of its own.
#include <gtest/gtest.h>

#include "app/GameSetup.h"
#include "platform/core/GameObject.h"
#include "platform/core/World.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/Rigidbody.h"
#include "stage/MagnetForce.h"
#include "stage/Magnetter.h"
#include "stage/Metal.h"

namespace ew {
namespace {

// Each test builds its own world, places a magnet and some blocks in it, steps it frame by frame
// and then reads the components. The stages are told apart by their traces: a sighting sets
// magObj, a lift turns the body's gravity off and raises it, and a grab makes the block a child of
// the magnet, adds a Magnetter and moves it to another layer. A body the block had is gone after
// the grab.
constexpr float kStep = 1.0f / 60;
constexpr int kIgnoreRaycast = 2;

class MagnetWorld : public ::testing::Test {
protected:
    // Members are built in this order: the registry is handed to MakeGameWorld, and world refers
    // into game, so neither may move down.
    ComponentRegistry registry;
    GameWorld game = MakeGameWorld(registry, GameSetupOptions{});
    World& world = *game.world;

    // Without a Rigidbody the magnet hangs where it is put; a test that wants it to fall adds one.
    GameObject& Magnet(const Vec3& at) {
        GameObject& magnet = world.CreateGameObject("Magnet");
        magnet.transform().SetPosition(at);
        magnet.AddComponent<BoxCollider>().size = {1, 0.5f, 1};
        magnet.AddComponent<MagnetForce>().stageLayer = PhysicsWorld::kDefaultRaycastLayers;
        return magnet;
    }
    GameObject& Block(const char* name, const Vec3& at, bool metal, bool body) {
        GameObject& block = world.CreateGameObject(name);
        block.transform().SetPosition(at);
        block.AddComponent<BoxCollider>().size = {0.8f, 0.8f, 0.8f};
        if (metal) block.AddComponent<Metal>();
        if (body) block.AddComponent<Rigidbody>().constraints = RigidbodyConstraints::FreezeRotation;
        return block;
    }
    void Steps(int n) {
        for (int i = 0; i < n; ++i) world.Frame(kStep);
    }
};

TEST_F(MagnetWorld, LiftsTheMetalBodyItSeesAndGrabsIt) {
    GameObject& magnet = Magnet({0, 4, 0});
    GameObject& metal = Block("Metal", {0, 0, 0}, true, true);
    GameObject& plain = Block("Plain", {5, 0, 0}, false, true);
    Steps(10);
    // Read while the block is still in the air, because the grab removes the Rigidbody this
    // dereferences.
    EXPECT_FALSE(metal.GetComponent<Rigidbody>()->useGravity);
    EXPECT_GT(metal.transform().position().y, 0.2f) << "pulled up";
    EXPECT_LT(plain.transform().position().y, 0.0f) << "a body out of the box only falls";
    Steps(60);
    EXPECT_EQ(metal.transform().parent(), &magnet.transform());
    EXPECT_EQ(metal.GetComponent<Rigidbody>(), nullptr);
    EXPECT_NE(metal.GetComponent<Magnetter>(), nullptr);
    EXPECT_EQ(metal.layer(), kIgnoreRaycast);
    EXPECT_EQ(magnet.GetComponent<MagnetForce>()->magObj.Get(), &metal);
}

TEST_F(MagnetWorld, MetalWithoutABodyIsNotLiftedButIsGrabbedOnContact) {
    // A falling magnet (it has the body here) lands on a block of metal that has none.
    GameObject& magnet = Magnet({0, 2, 0});
    magnet.AddComponent<Rigidbody>().constraints = RigidbodyConstraints::FreezeRotation;
    GameObject& metal = Block("Metal", {0, 0, 0}, true, false);
    Steps(5);
    EXPECT_FLOAT_EQ(metal.transform().position().y, 0) << "nothing to lift";
    // The magnet's underside starts 1.35 above the block's top (1.75 against 0.4), so after five
    // frames this is the search's doing, not a contact's.
    EXPECT_EQ(magnet.GetComponent<MagnetForce>()->magObj.Get(), &metal) << "yet seen";
    Steps(60);
    EXPECT_EQ(metal.transform().parent(), &magnet.transform());
    EXPECT_NE(metal.GetComponent<Magnetter>(), nullptr);
    EXPECT_EQ(metal.layer(), kIgnoreRaycast);
}

TEST_F(MagnetWorld, ABodyThatIsNotMetalIsNeitherLiftedNorGrabbed) {
    GameObject& magnet = Magnet({0, 1.2f, 0});
    GameObject& plain = Block("Plain", {0, 0, 0}, false, true);
    // With gravity off the throw keeps its speed: the 0.55 gap (0.4 to 0.95) closes in about 11 of
    // the 60 frames.
    plain.GetComponent<Rigidbody>()->useGravity = false;
    plain.GetComponent<Rigidbody>()->SetVelocity({0, 3, 0});  // thrown into the magnet
    Steps(60);
    EXPECT_NE(plain.transform().parent(), &magnet.transform());
    EXPECT_EQ(plain.GetComponent<Magnetter>(), nullptr);
    EXPECT_NE(plain.GetComponent<Rigidbody>(), nullptr);
    EXPECT_EQ(magnet.GetComponent<MagnetForce>()->magObj.Get(), nullptr);
}

}  // namespace
}  // namespace ew
