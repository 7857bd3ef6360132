// The movers' own steps in a small world: the lift's rides from anywhere on shafts of any length,
// reversed when the walker comes on again part-way, stopped when the lift goes inactive; the paddles'
// and the saw blade's turn per physics step; a removed blade taking its carrier along.
#include <gtest/gtest.h>

#include <cmath>
#include <glm/gtc/quaternion.hpp>
#include <string>

#include "app/GameSetup.h"
#include "foundation/LayerNames.h"
#include "foundation/Tags.h"
#include "platform/core/GameObject.h"
#include "platform/core/World.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/Rigidbody.h"
#include "stage/Lift.h"
#include "stage/PaddleL.h"
#include "stage/PaddleR.h"
#include "stage/RotationSaw.h"

namespace ew {
namespace {

constexpr float kStep = 1.0f / 60;
constexpr int kStageLayer = 8;

LayerTable StageLayers() {
    LayerTable layers;
    layers.Define(kStageLayer, std::string(LayerName::Stage));
    return layers;
}

GameSetupOptions Options() {
    GameSetupOptions options;
    options.layers = StageLayers();
    return options;
}

class MoverWorld : public ::testing::Test {
protected:
    ComponentRegistry registry;
    GameWorld game = MakeGameWorld(registry, Options());
    World& world = *game.world;

    void Steps(int n) {
        for (int i = 0; i < n; ++i) world.Frame(kStep);
    }
};

// The stage root holds the lift (shaft first, then the platform with its volume) and a stand-in
// walker: a kinematic body tagged as the walker's, put into and out of the volume by hand.
class LiftWorld : public MoverWorld {
protected:
    GameObject& root = world.CreateGameObject("Stage");
    GameObject& liftRoot = world.CreateGameObject("Lift", &root.transform());
    GameObject& shaft = world.CreateGameObject("Shaft", &liftRoot.transform());
    GameObject& platform = world.CreateGameObject("Platform", &liftRoot.transform());
    GameObject& walker = world.CreateGameObject("Walker", &root.transform());
    Lift* lift = nullptr;

    void Build(float shaftLength, float platformY, bool withShaft = true) {
        liftRoot.transform().SetPosition({0, 10, 0});
        if (withShaft) {
            shaft.transform().SetLocalScale({1, shaftLength, 1});
        } else {
            world.Destroy(shaft);
            Steps(1);
        }
        platform.transform().SetLocalPosition({0, platformY, 0});
        platform.SetLayer(kStageLayer);
        auto& volume = platform.AddComponent<BoxCollider>();
        volume.isTrigger = true;
        volume.center = {0, 1, 0};
        volume.size = {2, 2, 1};
        lift = &platform.AddComponent<Lift>();
        walker.tag = std::string(Tag::PlayerBody);
        walker.AddComponent<BoxCollider>().size = {0.5f, 0.5f, 0.5f};
        walker.AddComponent<Rigidbody>().isKinematic = true;
        Leave();
        Steps(2);
    }
    void Enter() { walker.transform().SetPosition(platform.transform().position() + Vec3(0, 1, 0)); }
    void Leave() { walker.transform().SetPosition({50, 0, 0}); }
    float LocalY() const { return platform.transform().localPosition().y; }
};

struct RideCase {
    std::string name;
    float shaftLength;
    float startY;  // the platform's local y before the walker comes
    float endY;    // where the ride ends
};

class LiftRide : public LiftWorld, public ::testing::WithParamInterface<RideCase> {};

TEST_P(LiftRide, RidesFromWhereItStandsToTheOtherEndInOneAndAHalfSeconds) {
    const RideCase& c = GetParam();
    Build(c.shaftLength, c.startY);
    EXPECT_EQ(lift->topPos, c.shaftLength * 0.5f - 0.5f);
    EXPECT_EQ(lift->underPos, -lift->topPos);

    Enter();
    Steps(2);
    const bool up = c.endY == lift->topPos;
    EXPECT_EQ(lift->forTopFlg, up);
    EXPECT_EQ(lift->forUnderFlg, !up);
    EXPECT_EQ(walker.transform().parent(), &platform.transform()) << "the walker rides along";
    EXPECT_EQ(platform.layer(), LayerTable::kDefault);

    Steps(45);
    EXPECT_NE(LocalY(), c.endY) << "still on the way";
    EXPECT_EQ(walker.transform().parent(), &platform.transform());
    Steps(45);
    EXPECT_EQ(LocalY(), c.endY);
    EXPECT_FALSE(lift->forTopFlg);
    EXPECT_FALSE(lift->forUnderFlg);
    EXPECT_EQ(walker.transform().parent(), &root.transform()) << "handed back to the root";
    EXPECT_EQ(platform.layer(), kStageLayer);
    Steps(30);
    EXPECT_EQ(LocalY(), c.endY) << "and it stays there";
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(Shafts, LiftRide, ::testing::Values(
    RideCase{"UpFromTheBottom",     10, -4.5f,  4.5f},
    RideCase{"DownFromTheTop",      10,  4.5f, -4.5f},
    RideCase{"UpFromPartWay",       10,  1.0f,  4.5f},
    RideCase{"UpFromJustBelowTop",  10,  4.49f, 4.5f},
    RideCase{"DownOnAShortShaft",    4,  1.5f, -1.5f}),
    [](const auto& p) { return p.param.name; });
// clang-format on

TEST_F(LiftWorld, AWalkerComingOnAgainPartWayDownTurnsTheRideUp) {
    Build(10, 4.5f);
    Enter();
    Steps(30);
    ASSERT_TRUE(lift->forUnderFlg);
    const float partWay = LocalY();
    ASSERT_LT(partWay, 4.5f);
    ASSERT_GT(partWay, -4.5f);
    Leave();
    Steps(3);
    Enter();
    Steps(2);
    EXPECT_TRUE(lift->forTopFlg);
    EXPECT_FALSE(lift->forUnderFlg);
    Steps(45);
    EXPECT_GT(LocalY(), partWay) << "going up";
    Steps(50);
    EXPECT_EQ(LocalY(), 4.5f);
    EXPECT_EQ(walker.transform().parent(), &root.transform());
}

TEST_F(LiftWorld, ARideStopsWhereItIsWhenTheLiftGoesInactive) {
    Build(10, -4.5f);
    Enter();
    Steps(30);
    platform.SetActive(false);
    const float stopped = LocalY();
    Steps(120);
    EXPECT_EQ(LocalY(), stopped);
    EXPECT_GT(stopped, -4.5f);
    EXPECT_LT(stopped, 4.5f);
}

TEST_F(LiftWorld, APlatformWithoutAShaftStaysWhereItIs) {
    // The platform alone under its parent is its own first child: no shaft to ride.
    Build(10, 2, false);
    Enter();
    Steps(100);
    EXPECT_EQ(LocalY(), 2.0f);
}

// --- turns per step -----------------------------------------------------------------------------

struct TurnCase {
    std::string name;
    float degreesPerStep;
    Component& (*add)(GameObject&);
};

class StepTurns : public MoverWorld, public ::testing::WithParamInterface<TurnCase> {};

TEST_P(StepTurns, TurnAboutTheirOwnYAxisByAFixedAngleEachPhysicsStep) {
    const TurnCase& c = GetParam();
    // Turned like the prefabs: its own y axis faces the camera.
    GameObject& holder = world.CreateGameObject("Holder");
    GameObject& part = world.CreateGameObject("Part", &holder.transform());
    part.transform().SetLocalEulerAngles({-90, 0, 0});
    const Quat start = part.transform().localRotation();
    c.add(part);
    Steps(1);  // Start
    const Quat first = part.transform().localRotation();
    Steps(30);
    const Quat expected = first * glm::angleAxis(glm::radians(30 * c.degreesPerStep), Vec3(0, 1, 0));
    EXPECT_GT(std::abs(glm::dot(part.transform().localRotation(), expected)), 0.99999f);
    // Its own y axis does not move: the part turns in the plane facing the camera.
    const Vec3 axis = part.transform().localRotation() * Vec3(0, 1, 0);
    const Vec3 startAxis = start * Vec3(0, 1, 0);
    EXPECT_NEAR(glm::length(axis - startAxis), 0, 1e-5f);
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(Parts, StepTurns, ::testing::Values(
    TurnCase{"PaddleL",     1, [](GameObject& o) -> Component& { return o.AddComponent<PaddleL>(); }},
    TurnCase{"PaddleR",    -1, [](GameObject& o) -> Component& { return o.AddComponent<PaddleR>(); }},
    TurnCase{"RotationSaw", -5, [](GameObject& o) -> Component& { return o.AddComponent<RotationSaw>(); }}),
    [](const auto& p) { return p.param.name; });
// clang-format on

TEST_F(MoverWorld, ARemovedSawBladeTakesItsCarrierAlong) {
    GameObject& stage = world.CreateGameObject("Stage");
    GameObject& carrier = world.CreateGameObject("Carrier", &stage.transform());
    GameObject& blade = world.CreateGameObject("Blade", &carrier.transform());
    blade.AddComponent<RotationSaw>();
    Steps(1);
    const Handle<GameObject> kept = &carrier;
    world.Destroy(blade);
    Steps(1);
    EXPECT_FALSE(kept.Get());
    EXPECT_EQ(stage.transform().childCount(), 0u);
}

}  // namespace
}  // namespace ew
