/*
 * Steps small scenes through the shared physics fixture and compares the resulting positions and
 * velocities with values worked out by hand. Parameterised tests cover falling, force modes,
 * frozen axes and kinematic pushing. The plain tests change a body while it lives: they remove it,
 * reparent it, resize its collider, put it to sleep or teleport it. They make a change between
 * steps and then call Step, because queued forces and new settings show in the transform once the
 * simulation has run.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <string>

#include "PhysicsFixture.h"
#include "platform/tween/TweenManager.h"
#include "support/MathAsserts.h"

namespace ew {
namespace {

using test::ExpectNear;
using BodyTest = PhysicsFixture;

// Bullet integrates velocity first, then position: after n steps y = -a dt^2 n (n + 1) / 2.
double SemiImplicitDrop(double a, int n) {
    // Step k moves the body by a × dt² × k, and the numbers 1 to n add up to n(n + 1) / 2. The
    // result is a negative offset to add to the start height: 9.81 over 60 steps gives about
    // −4.987, a little more than the −4.905 of the exact half a t squared.
    return -a * kFrame * kFrame * n * (n + 1) / 2.0;
}

struct FallCase {
    const char* name;
    float extraAcceleration;  // added downwards each step with ForceMode::Acceleration
};

class FallTest : public PhysicsFixture, public ::testing::WithParamInterface<FallCase> {};

// Adds a downward acceleration each fixed step, as game code does in FixedUpdate.
class ExtraGravity : public Component {
public:
    float amount = 0;
    void FixedUpdate() override {
        // The acceleration mode leaves mass out, so the ball's mass of 3 does not enter the
        // expected fall. The Rigidbody is used without a null check, so the object must have one.
        gameObject().GetComponent<Rigidbody>()->AddForce({0, -amount, 0}, ForceMode::Acceleration);
    }
};

TEST_P(FallTest, FallsOneSecondAsBulletIntegratesGravity) {
    GameObject& ball = Sphere("Ball", {0, 10, 0});
    Body(ball, 3);
    ball.AddComponent<ExtraGravity>().amount = GetParam().extraAcceleration;
    Step(60);
    // The drop is linear in the acceleration, so the difference of the two 59-step drops below is
    // the extra force's share alone. For an extra 10 that is −4.917, which together with gravity's
    // −4.987 leaves the ball at about 0.097.
    const double a = 9.81 + GetParam().extraAcceleration;
    // The extra force queued in step n's FixedUpdate acts from step n + 1 on.
    const double expected =
        10 + SemiImplicitDrop(9.81, 60) + (SemiImplicitDrop(a, 59) - SemiImplicitDrop(9.81, 59));
    EXPECT_NEAR(ball.transform().position().y, expected, 2e-3);
    EXPECT_NEAR(ball.transform().position().y, 10 - 0.5 * a, 0.1 * a / 9.81 + 0.25);  // 0.5 a t^2, roughly
    // The extra force has acted in 59 of the 60 steps: −9.81 − 10 × 59 / 60 is about −19.64.
    EXPECT_NEAR(ball.GetComponent<Rigidbody>()->velocity().y,
                -9.81 - GetParam().extraAcceleration * 59 / 60.0, 2e-3);
    EXPECT_EQ(ball.transform().position().x, 0);
}

INSTANTIATE_TEST_SUITE_P(Gravity, FallTest,
                         ::testing::Values(FallCase{"GravityOnly", 0}, FallCase{"ExtraAcceleration", 10}),
                         CaseName);

struct ForceCase {
    const char* name;
    ForceMode mode;
    float expectedVelocity;  // after one step, for (4, 0, 0) on mass 2
};

class ForceModeTest : public PhysicsFixture, public ::testing::WithParamInterface<ForceCase> {};

TEST_P(ForceModeTest, ModesScaleByMassAndTimeAsDocumented) {
    GameObject& go = Box("Crate", {0, 5, 0});
    Rigidbody& rb = Body(go, 2);
    rb.useGravity = false;
    // One step at rest brings the crate into the simulation before the force is queued.
    Step(1);
    rb.AddForce({4, 0, 0}, GetParam().mode);
    EXPECT_EQ(rb.velocity(), Vec3(0)) << "queued until the next step";
    Step(1);
    EXPECT_NEAR(rb.velocity().x, GetParam().expectedVelocity, 1e-5);
    EXPECT_NEAR(go.transform().position().x, GetParam().expectedVelocity * kFrame, 1e-6);
    Step(1);
    EXPECT_NEAR(rb.velocity().x, GetParam().expectedVelocity, 1e-5) << "applied once";
}

// For 4 on mass 2, Force divides by the mass and multiplies by the step time, Acceleration
// multiplies by the step time, Impulse divides by the mass, and VelocityChange is taken as it is.
INSTANTIATE_TEST_SUITE_P(Modes, ForceModeTest,
                         ::testing::Values(ForceCase{"Force", ForceMode::Force, 2 * kFrame},
                                           ForceCase{"Acceleration", ForceMode::Acceleration, 4 * kFrame},
                                           ForceCase{"Impulse", ForceMode::Impulse, 2},
                                           ForceCase{"VelocityChange", ForceMode::VelocityChange, 4}),
                         CaseName);

// A queued force is spent in one step, so push has to run again before each step to keep the body
// under load. Each check looks at the frozen axis and also at one that should still move, so a
// body that is simply stuck does not pass.
struct FreezeCase {
    const char* name;
    RigidbodyConstraints constraints;
    std::function<void(Rigidbody&)> push;         // each frame
    std::function<void(const Transform&)> check;  // after 30 frames
};

class FreezeTest : public PhysicsFixture, public ::testing::WithParamInterface<FreezeCase> {};

TEST_P(FreezeTest, FrozenAxesDoNotMoveUnderForce) {
    GameObject& go = Box("Crate", {0, 5, 0});
    Rigidbody& rb = Body(go, 1);
    rb.constraints = GetParam().constraints;
    for (int i = 0; i < 30; ++i) {
        GetParam().push(rb);
        Step(1);
    }
    GetParam().check(go.transform());
}

const Vec3 kSide{10, 0, 3};

INSTANTIATE_TEST_SUITE_P(
    Constraints, FreezeTest,
    ::testing::Values(
        FreezeCase{"FreeBodyMoves", RigidbodyConstraints::None, [](Rigidbody& rb) { rb.AddForce(kSide); },
                   [](const Transform& tr) {
                       // Thirty steps from rest cover 30 × 31 / 7200, about 0.129, times the
                       // acceleration. At 10 along x that is 1.29, and gravity takes y from 5 down
                       // to about 3.73.
                       EXPECT_GT(tr.position().x, 0.5f);
                       EXPECT_LT(tr.position().y, 4.0f);
                   }},
        FreezeCase{"FreezePositionX", RigidbodyConstraints::FreezePositionX,
                   [](Rigidbody& rb) { rb.AddForce(kSide); },
                   [](const Transform& tr) {
                       EXPECT_EQ(tr.position().x, 0.0f);
                       EXPECT_GT(tr.position().z, 0.1f);
                       EXPECT_LT(tr.position().y, 4.0f);
                   }},
        FreezeCase{"FreezePositionYStopsGravity", RigidbodyConstraints::FreezePositionY,
                   [](Rigidbody& rb) {
                       // The downward speed is set anew before each step, so the constraint has to
                       // hold against a direct velocity as well as gravity. Speed 1 along x for
                       // half a second gives about 0.5.
                       rb.SetVelocity({1, -3, 0});
                   },
                   [](const Transform& tr) {
                       EXPECT_EQ(tr.position().y, 5.0f);
                       EXPECT_GT(tr.position().x, 0.4f);
                   }},
        FreezeCase{"FreezeRotation", RigidbodyConstraints::FreezeRotation,
                   [](Rigidbody& rb) {
                       // A push away from the centre and a plain torque are two separate ways to
                       // turn a body, and the frozen rotation must resist both.
                       rb.AddForceAtPosition({0, 0, 20}, rb.transform().position() + Vec3(0.5f, 0.5f, 0));
                       rb.AddTorque({3, 3, 3});
                   },
                   [](const Transform& tr) {
                       EXPECT_EQ(tr.rotation(), Quat(1, 0, 0, 0));
                       EXPECT_GT(tr.position().z, 0.1f);
                   }},
        FreezeCase{"FreeBodyTurns", RigidbodyConstraints::FreezePosition,
                   [](Rigidbody& rb) {
                       rb.AddTorque({0, 3, 0});
                   },
                   [](const Transform& tr) {
                       // A quaternion and its negation are the same turn, hence the absolute
                       // value. Its w is the cosine of half the angle, so below 0.999 means a turn
                       // of more than about 5 degrees.
                       EXPECT_LT(std::abs(tr.rotation().w), 0.999f);
                       EXPECT_EQ(tr.position(), Vec3(0, 5, 0));
                   }}),
    CaseName);

enum class PushBy { SettingPosition, Tween };

class KinematicPushTest : public PhysicsFixture, public ::testing::WithParamInterface<PushBy> {};

TEST_P(KinematicPushTest, KinematicBoxPushesDynamicBox) {
    auto& tweens = world->AddSystem<TweenManager>();
    Floor();
    GameObject& crate = Box("Crate", {0, 0.5f, 0});
    Body(crate, 1);
    GameObject& pusher = Box("Pusher", {-2, 0.5f, 0});
    Body(pusher, 1, true);
    // The crate settles on the floor first, so crateStart is a resting position.
    Step(5);
    const float crateStart = crate.transform().position().x;
    if (GetParam() == PushBy::Tween) tweens.MoveX(pusher.transform(), 1.0f, 1.0f).SetEase(Ease::Linear);
    // Sixty moves of 0.05 carry the pusher from −2 to 1, the same 3 units the tween covers in its
    // one second. The two extra steps let the end of the motion reach the body.
    for (int i = 0; i < 62; ++i) {
        if (GetParam() == PushBy::SettingPosition && i < 60)
            pusher.transform().SetPosition(pusher.transform().position() + Vec3(0.05f, 0, 0));
        Step(1);
    }
    EXPECT_NEAR(pusher.transform().position().x, 1.0f, 1e-4) << "a kinematic body follows its transform";
    EXPECT_NEAR(pusher.transform().position().y, 0.5f, 1e-6);
    const float crateX = crate.transform().position().x;
    EXPECT_GT(crateX - crateStart, 0.8f);
    // The unit boxes touch when their centres are 1 apart; 0.95 allows for a slight overlap while
    // pushing.
    EXPECT_GT(crateX - pusher.transform().position().x, 0.95f) << "pushed out, not passed through";
}

INSTANTIATE_TEST_SUITE_P(Push, KinematicPushTest, ::testing::Values(PushBy::SettingPosition, PushBy::Tween),
                         [](const ::testing::TestParamInfo<PushBy>& p) {
                             return std::string(p.param == PushBy::Tween ? "Tween" : "SettingPosition");
                         });

TEST_F(BodyTest, ChildBodyFollowsMovingKinematicParentAfterReparenting) {
    GameObject& lift = Box("Lift", {0, 0, 0}, {2, 0.2f, 2});
    Body(lift, 1, true);
    GameObject& walker = Box("Walker", {5, 5, 0});
    Rigidbody& rb = Body(walker, 1);
    // Without gravity the lift is the one thing that could move the walker.
    rb.useGravity = false;
    Step(2);
    // The lift moves before it becomes the parent, which must leave the walker where it is.
    lift.transform().SetPosition({0, 1, 0});
    Step(2);
    ExpectNear(walker.transform().position(), {5, 5, 0}, 1e-6);

    // SetParent keeps the walker's world position, and the thirty moves then add (3, 1.5, 0) to
    // (5, 5, 0).
    walker.transform().SetParent(&lift.transform());
    for (int i = 0; i < 30; ++i) {
        lift.transform().SetPosition(lift.transform().position() + Vec3(0.1f, 0.05f, 0));
        Step(1);
    }
    ExpectNear(walker.transform().position(), {8, 6.5f, 0}, 1e-3);
    // The body is where the transform says: a ray finds it there.
    auto hit = physics.Raycast({8, 20, 0}, {0, -1, 0});
    ASSERT_TRUE(hit);
    EXPECT_EQ(hit->gameObject, &walker);
    // The walker's top face is half a unit above its centre at 6.5. The lift ends at (3, 2.5, 0),
    // well clear of a ray at x = 8.
    EXPECT_NEAR(hit->point.y, 7.0f, 1e-3);
}

TEST_F(BodyTest, RemovingRigidbodyLeavesAStaticColliderBehind) {
    Floor();
    GameObject& block = Box("Block", {0, 5, 0});
    Rigidbody& rb = Body(block, 1);
    Step(10);
    const float y = block.transform().position().y;
    ASSERT_LT(y, 5.0f);
    // Outside a frame the removal is immediate, so the component lookup right after it already
    // finds nothing and rb must not be used again.
    world->Destroy(rb);
    EXPECT_EQ(block.GetComponent<Rigidbody>(), nullptr);
    Step(30);
    EXPECT_EQ(block.transform().position().y, y) << "no longer falls";
    auto hit = physics.Raycast({0, 20, 0}, {0, -1, 0});
    ASSERT_TRUE(hit);
    EXPECT_EQ(hit->gameObject, &block);
    EXPECT_EQ(hit->rigidbody, nullptr);
    EXPECT_EQ(block.GetComponent<BoxCollider>()->attachedRigidbody(), nullptr);

    // Others land on it.
    GameObject& ball = Sphere("Ball", {0, y + 3, 0});
    Body(ball);
    Step(120);
    // The ball rests half a box plus its own radius above the block's centre.
    EXPECT_NEAR(ball.transform().position().y, y + 1.0f, 0.03f);
}

TEST_F(BodyTest, RemovingRigidbodyInsideAFrameTakesEffectAtItsEnd) {
    GameObject& block = Box("Block", {0, 5, 0});
    Rigidbody& rb = Body(block, 1);
    class RemoveAt : public Component {
    public:
        Rigidbody* target = nullptr;
        int frames = 0;
        void Update() override {
            // Testing for exactly 3 makes the call happen once; from the next frame on, target
            // points to a removed component and must not be followed.
            if (++frames == 3) world().Destroy(*target);
        }
    };
    block.AddComponent<RemoveAt>().target = &rb;
    Step(3);
    // The height is read after the frame that removes the body has ended, so whatever that frame
    // still moved is already included.
    const float y = block.transform().position().y;
    Step(10);
    EXPECT_EQ(block.transform().position().y, y);
}

TEST_F(BodyTest, CollidersOnChildrenJoinTheAncestorsBodyAndScaleApplies) {
    Floor();
    GameObject& cart = world->CreateGameObject("Cart");
    cart.transform().SetPosition({0, 3, 0});
    Body(cart, 2);
    // Box takes a world position even under a parent, so 2.5 below a cart at 3 becomes −0.5 in
    // local terms. The cart has no collider of its own and stands on the wheel's.
    GameObject& wheel = Box("Wheel", {0, 2.5f, 0}, {1, 1, 1}, &cart.transform());  // half a unit below
    wheel.transform().SetLocalScale({2, 2, 2});                                    // two units tall
    Step(120);
    EXPECT_EQ(wheel.GetComponent<BoxCollider>()->attachedRigidbody(), cart.GetComponent<Rigidbody>());
    EXPECT_NEAR(wheel.transform().position().y, 1.0f, 0.03f);
    // The two-unit wheel rests with its centre at 1, and the cart stays half a unit above that.
    EXPECT_NEAR(cart.transform().position().y, 1.5f, 0.03f);
    EXPECT_NEAR(wheel.transform().localPosition().y, -0.5f, 1e-4) << "the child rides rigidly";
}

TEST_F(BodyTest, BoxGrowingAtRunTimeLiftsItself) {
    Floor();
    GameObject& crate = Box("Crate", {0, 0.5f, 0});
    Body(crate);
    Step(30);
    EXPECT_NEAR(crate.transform().position().y, 0.5f, 0.02f);
    // The box grows around its centre, so its lower face goes from 0 to −0.5, inside the floor.
    // The contact then pushes it up until the centre sits at half the new height.
    crate.GetComponent<BoxCollider>()->size = {2, 2, 2};
    Step(60);
    EXPECT_NEAR(crate.transform().position().y, 1.0f, 0.02f);
}

TEST_F(BodyTest, SleepingBodyStaysUntilWoken) {
    GameObject& go = Box("Crate", {0, 5, 0});
    Rigidbody& rb = Body(go);
    rb.Sleep();
    Step(10);
    EXPECT_TRUE(rb.IsSleeping());
    EXPECT_EQ(go.transform().position().y, 5.0f);
    rb.WakeUp();
    Step(10);
    EXPECT_FALSE(rb.IsSleeping());
    // Ten steps of gravity drop it by 9.81 × 110 / 7200, about 0.15, to 4.85.
    EXPECT_LT(go.transform().position().y, 4.9f);
}

TEST_F(BodyTest, RestingBodyFallsAsleepAndAHitWakesIt) {
    Floor();
    GameObject& crate = Box("Crate", {0, 0.5f, 0});
    Rigidbody& rb = Body(crate);
    Step(240);
    EXPECT_TRUE(rb.IsSleeping());
    GameObject& ball = Sphere("Ball", {0, 3, 0}, 0.3f);
    Body(ball);
    // The ball's centre falls 1.7 before it meets the crate's top, which takes about 35 steps.
    // Stopping at 40 looks at the crate shortly after the hit, before it can settle and sleep
    // again.
    Step(40);
    EXPECT_FALSE(rb.IsSleeping());
}

TEST_F(BodyTest, FreezingAMovingBodyStopsItOnThatAxis) {
    GameObject& go = Box("Crate", {0, 5, 0});
    Rigidbody& rb = Body(go);
    rb.useGravity = false;
    rb.SetVelocity({2, 1, 0});
    Step(3);
    rb.constraints = RigidbodyConstraints::FreezePositionX;
    const float x = go.transform().position().x;
    Step(3);
    EXPECT_EQ(go.transform().position().x, x);
    EXPECT_EQ(rb.velocity().x, 0.0f);
    EXPECT_NEAR(rb.velocity().y, 1.0f, 1e-6);
    rb.constraints = RigidbodyConstraints::None;
    // The freeze cleared the x speed, so a new velocity is needed to show that the axis is free
    // again.
    rb.SetVelocity({2, 0, 0});
    Step(1);
    EXPECT_GT(go.transform().position().x, x);
}

TEST_F(BodyTest, TurningKinematicStopsTheBodyAndBackResumesIt) {
    GameObject& go = Box("Crate", {0, 5, 0});
    Rigidbody& rb = Body(go);
    Step(10);
    rb.isKinematic = true;
    Step(1);
    const float y = go.transform().position().y;
    Step(20);
    EXPECT_EQ(go.transform().position().y, y);
    rb.isKinematic = false;
    Step(20);
    // Even from a standstill, 20 steps fall 9.81 × 420 / 7200, about 0.57, so the bound does not
    // depend on the body keeping its earlier speed.
    EXPECT_LT(go.transform().position().y, y - 0.5f);
}

TEST_F(BodyTest, MovingADynamicBodysTransformTeleportsItKeepingItsVelocity) {
    GameObject& go = Box("Crate", {0, 5, 0});
    Rigidbody& rb = Body(go);
    rb.useGravity = false;
    rb.SetVelocity({1, 0, 0});
    Step(1);
    go.transform().SetPosition({10, 10, 10});
    Step(1);
    // The step after the jump adds one step of travel at speed 1 to the new place. The jump of
    // several units must not be turned into velocity.
    ExpectNear(go.transform().position(), {10 + kFrame, 10, 10}, 1e-5);
    ExpectNear(rb.velocity(), {1, 0, 0}, 1e-6);
}

}  // namespace
}  // namespace ew
