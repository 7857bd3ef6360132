// The laser on a small world: where its beam ends before a wall, how its texture covers and streams
// along it, the harmful volume reaching the wall itself, and a beam kept when its ray meets nothing.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "support/MathAsserts.h"
#include "app/GameSetup.h"
#include "platform/core/GameObject.h"
#include "platform/core/World.h"
#include "platform/physics/BoxCollider.h"
#include "platform/render/LineRenderer.h"
#include "stage/Laser.h"

namespace ew {
namespace {

constexpr float kFrame = 1.0f / 60;

// A laser at the origin shooting along +x at a wall whose face stands 10 units away, with its
// beam objects made by hand (no templates), so only the laser's own work is seen.
class LaserOnAWall : public ::testing::Test {
protected:
    ComponentRegistry registry;
    GameWorld game = MakeGameWorld(registry, GameSetupOptions{});
    World& world = *game.world;
    GameObject& wall = world.CreateGameObject("Wall");
    GameObject& emitter = world.CreateGameObject("Laser");
    GameObject& beamObject = world.CreateGameObject("Beam");
    GameObject& startFx = world.CreateGameObject("BeamStart");
    GameObject& endFx = world.CreateGameObject("BeamEnd");
    Laser& laser = emitter.AddComponent<Laser>();
    LineRenderer& line = beamObject.AddComponent<LineRenderer>();
    BoxCollider& volume = beamObject.AddComponent<BoxCollider>();

    void SetUp() override {
        wall.transform().SetPosition({10.5f, 0, 0});
        wall.AddComponent<BoxCollider>().size = {1, 4, 4};
        emitter.transform().SetEulerAngles({0, 90, 0});
        volume.isTrigger = true;
        volume.size = {0.1f, 0.1f, 1};
        // A mirror's mode leaves the hand-made beam objects alone when it starts.
        laser.mode = Laser::Mode::Refrection;
        laser.beam = &beamObject;
        laser.line = &line;
        laser.beamStart = &startFx;
        laser.beamEnd = &endFx;
        laser.laserShot = true;
        laser.direction = {1, 0, 0};
    }
};

struct WallCase {
    std::string name;
    float endOffset;
    float lengthScale;
    float endX;
    float repeats;
};

class BeamOnAWall : public LaserOnAWall, public ::testing::WithParamInterface<WallCase> {};

TEST_P(BeamOnAWall, EndsBeforeTheWallWithItsTextureSpreadAlongIt) {
    const WallCase& c = GetParam();
    laser.beamEndOffset.value = c.endOffset;
    laser.textureLengthScale.value = c.lengthScale;
    world.Frame(kFrame);

    ASSERT_EQ(line.positionCount(), 2);
    test::ExpectNear(line.GetPosition(0), {0, 0, 0});
    test::ExpectNear(line.GetPosition(1), {c.endX, 0, 0}, 1e-4f);
    test::ExpectNear(endFx.transform().position(), {c.endX, 0, 0}, 1e-4f);
    test::ExpectNear(startFx.transform().position(), {0, 0, 0});
    // The effects face each other: the end's forward axis points back along the beam.
    test::ExpectNear(startFx.transform().forward(), {1, 0, 0}, 1e-5f);
    test::ExpectNear(endFx.transform().forward(), {-1, 0, 0}, 1e-5f);
    EXPECT_NEAR(line.material().mainTextureScale.x, c.repeats, 1e-4f);
    EXPECT_FLOAT_EQ(line.material().mainTextureScale.y, 1);
    // The harmful volume runs to the wall itself, past the drawn end.
    EXPECT_NEAR(volume.size.z, 10, 1e-4f);
    test::ExpectNear(beamObject.transform().position(), {5, 0, 0}, 1e-4f);
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(Cases, BeamOnAWall, ::testing::Values(
    WallCase{"Defaults",       1,    3,    9,    3},
    WallCase{"NoOffset",       0,    3,    10,   10.0f / 3},
    WallCase{"LongOffsetFine", 2.5f, 0.5f, 7.5f, 15}),
    [](const auto& p) { return p.param.name; });
// clang-format on

TEST_F(LaserOnAWall, TheTextureStreamsAtItsSpeedEachFrame) {
    laser.textureScrollSpeed = 8;
    world.Frame(kFrame);
    EXPECT_NEAR(line.material().mainTextureOffset.x, -8 * kFrame, 1e-5f);
    for (int i = 1; i < 10; ++i) world.Frame(kFrame);
    // Ten frames move it by 4/3 of a repeat: the offset wraps and keeps the fraction.
    EXPECT_NEAR(line.material().mainTextureOffset.x, std::fmod(-80 * kFrame, 1.0f), 1e-4f);
    EXPECT_GT(line.material().mainTextureOffset.x, -1.0f);
}

TEST_F(LaserOnAWall, ARayThatMeetsNothingKeepsTheLastDrawnBeam) {
    world.Frame(kFrame);
    world.Destroy(wall);
    for (int i = 0; i < 3; ++i) world.Frame(kFrame);
    test::ExpectNear(line.GetPosition(1), {9, 0, 0}, 1e-4f);
    test::ExpectNear(endFx.transform().position(), {9, 0, 0}, 1e-4f);
}

TEST_F(LaserOnAWall, ABeamShotIntoNothingIsDrawnAHundredUnitsLong) {
    world.Destroy(wall);
    world.Frame(kFrame);
    laser.ShootBeamInDir({0, 0, 0}, {0, 2, 0});
    test::ExpectNear(line.GetPosition(1), {0, 100, 0}, 1e-3f);
    EXPECT_NEAR(line.material().mainTextureScale.x, 100.0f / 3, 1e-3f);
}

TEST_F(LaserOnAWall, DestroyRemovesTheBeamObjects) {
    world.Frame(kFrame);
    laser.Destroy();
    world.Frame(kFrame);
    EXPECT_EQ(world.Find("Beam"), nullptr);
    EXPECT_EQ(world.Find("BeamStart"), nullptr);
    EXPECT_EQ(world.Find("BeamEnd"), nullptr);
    EXPECT_EQ(laser.line.Get(), nullptr);
}

TEST_F(LaserOnAWall, AnInactiveLaserTakesItsBeamAway) {
    world.Frame(kFrame);
    emitter.SetActive(false);
    world.Frame(kFrame);
    EXPECT_FALSE(laser.laserShot);
    EXPECT_EQ(world.Find("Beam"), nullptr);
    EXPECT_EQ(world.Find("BeamEnd"), nullptr);
}

}  // namespace
}  // namespace ew
