// Fast small bodies against a thin wall and a standing walker, swept or not.
#include <gtest/gtest.h>

#include <string>

#include "PhysicsFixture.h"
#include "platform/physics/CapsuleCollider.h"

namespace ew {
namespace {

using Mode = Rigidbody::CollisionDetection;

enum class Target { Wall, Walker };
enum class Shape { Ball, Arrow };

// The mode and the expected outcome sit in one row, so a discrete case can assert the opposite of
// a continuous one with the same speed and shape.
struct FastCase {
    std::string name;
    // With frames of 1/60 s, 60 moves 1 unit per step, 150 moves 2.5 and 600 moves 10.
    float speed;  // units per second along +x
    Shape shape;
    Target target;
    Mode mode;
    bool stopped;  // whether it ends on the near side, having touched the target
};

class ContinuousCollision : public PhysicsFixture, public ::testing::WithParamInterface<FastCase> {
protected:
    // Reads speed and mode from GetParam(), so it works only inside a TEST_P body. The shape is
    // passed in and decides the half length along x: 0.1 for the ball, 0.3 for the arrow.
    GameObject& Projectile(Shape shape) {
        GameObject& go = world->CreateGameObject(shape == Shape::Ball ? "Ball" : "Arrow");
        go.transform().SetPosition({-4, 1, 0});
        if (shape == Shape::Ball) {
            go.AddComponent<SphereCollider>().radius = 0.1f;
        } else {
            go.AddComponent<BoxCollider>().size = {0.6f, 0.05f, 0.05f};
        }
        Rigidbody& rb = Body(go, 0.2f);
        // Without gravity the shot keeps to the line y = 1, level with the centre of both targets.
        rb.useGravity = false;
        rb.collisionDetectionMode = GetParam().mode;
        rb.SetVelocity({GetParam().speed, 0, 0});
        return go;
    }
    // Its far side is at x = 0.1 (a wall) or 0.3 (a walker).
    GameObject& Obstacle(Target target) {
        // The wall gets no Rigidbody, so it stays put; it spans x from -0.1 to 0.1.
        if (target == Target::Wall) return Box("Wall", {0, 1, 0}, {0.2f, 4, 4});
        GameObject& walker = world->CreateGameObject("Walker");
        walker.transform().SetPosition({0, 1, 0});
        CapsuleCollider& capsule = walker.AddComponent<CapsuleCollider>();
        capsule.radius = 0.3f;
        capsule.height = 1.8f;
        // The walker is a dynamic body, 300 times heavier than the 0.2 shot. A hit may still push
        // it, so the test reads its position afterwards instead of assuming x = 0.
        Rigidbody& rb = Body(walker, 60);
        rb.useGravity = false;
        // Keeps the capsule from tipping over when struck, so its near side stays one radius from
        // its centre.
        rb.constraints = RigidbodyConstraints::FreezeRotation;
        return walker;
    }
};

TEST_P(ContinuousCollision, FastBodyStopsAtWhatItMeetsOnlyWhenSwept) {
    const FastCase& c = GetParam();
    GameObject& target = Obstacle(c.target);
    GameObject& shot = Projectile(c.shape);
    // The log must be attached before the first Step, or an early contact would go unrecorded.
    ContactLog& log = shot.AddComponent<ContactLog>();
    // Starts below the launch position of x = -4, so the first frame replaces it.
    float furthest = -10;
    for (int i = 0; i < 30; ++i) {
        Step();
        // Tracks the peak over all frames, because a shot that sank in and was pushed back out
        // would look fine in its final position.
        furthest = std::max(furthest, shot.transform().position().x);
    }
    const std::string touched = "CollisionEnter " + target.name;
    if (c.stopped) {
        EXPECT_EQ(log.Count("CollisionEnter"), 1) << "entered once";
        // Fatal on purpose: front() on an empty vector is undefined.
        ASSERT_FALSE(log.events.empty());
        EXPECT_EQ(log.events.front(), touched);
        // Never beyond the target's near side by more than a sliver, and not bounced through later.
        const float nearSide = (c.target == Target::Wall ? -0.1f : target.transform().position().x - 0.3f);
        // For the wall the limit is -0.1 + 0.1 = 0. A ball of radius 0.1 touching it has its
        // centre near -0.2, which leaves some slack.
        EXPECT_LT(furthest, nearSide + 0.1f) << "carried into the target";
        EXPECT_LT(shot.transform().position().x, target.transform().position().x);
    } else {
        // At 600 the first step goes from x = -4 to x = 6, so no step ends with the shapes
        // overlapping and no contact is reported.
        EXPECT_EQ(log.Count("CollisionEnter"), 0);
        EXPECT_GT(shot.transform().position().x, 1.0f);
    }
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(Speeds, ContinuousCollision, ::testing::Values(
    FastCase{"Ball60Wall",    60,  Shape::Ball,  Target::Wall,   Mode::Continuous, true},
    FastCase{"Ball150Wall",   150, Shape::Ball,  Target::Wall,   Mode::Continuous, true},
    FastCase{"Ball600Wall",   600, Shape::Ball,  Target::Wall,   Mode::Continuous, true},
    FastCase{"Ball600Walker", 600, Shape::Ball,  Target::Walker, Mode::Continuous, true},
    FastCase{"Ball300Walker", 300, Shape::Ball,  Target::Walker, Mode::Continuous, true},
    FastCase{"Arrow60Wall",   60,  Shape::Arrow, Target::Wall,   Mode::Continuous, true},
    FastCase{"Arrow60Walker", 60,  Shape::Arrow, Target::Walker, Mode::Continuous, true},
    FastCase{"Arrow300Wall",  300, Shape::Arrow, Target::Wall,   Mode::Continuous, true},
    FastCase{"Arrow600Walker",600, Shape::Arrow, Target::Walker, Mode::Continuous, true},
    // Unswept, the same shots go through: what the continuous mode is for.
    FastCase{"DiscreteBall600Wall",    600, Shape::Ball, Target::Wall,   Mode::Discrete, false},
    FastCase{"DiscreteBall600Walker",  600, Shape::Ball, Target::Walker, Mode::Discrete, false}),
    CaseName);
// clang-format on

TEST_F(PhysicsFixture, ContinuousModeIsASceneFieldAndCanBeSwitchedOnALiveBody) {
    // Both lookups are fatal on failure, since the type pointer is used right after.
    const ComponentType* type = registry.Find<Rigidbody>();
    ASSERT_NE(type, nullptr);
    ASSERT_NE(type->FindField("collisionDetectionMode"), nullptr);
    const char* kShot = R"({"objects": [{"name": "Shot", "transform": {"position": [-4, 1, 0]},
        "components": [{"type": "SphereCollider", "radius": 0.1},
                       {"type": "Rigidbody", "useGravity": false, "collisionDetectionMode": "Continuous"}]}]})";
    Box("Wall", {0, 1, 0}, {0.2f, 4, 4});
    GameObject& shot = world->Instantiate(Prefab::FromText(kShot, "shot.json", world->fileOptions()));
    // The dereference relies on the scene text above listing a Rigidbody.
    Rigidbody& rb = *shot.GetComponent<Rigidbody>();
    EXPECT_EQ(rb.collisionDetectionMode, Rigidbody::CollisionDetection::Continuous);
    rb.SetVelocity({600, 0, 0});
    // Ten steps at this speed would cover 100 units if nothing were in the way.
    Step(10);
    EXPECT_LT(shot.transform().position().x, 0.0f);

    // Switched off on the same body, the next shot goes through.
    rb.collisionDetectionMode = Rigidbody::CollisionDetection::Discrete;
    // Position and velocity are both set again, because the wall has already stopped the body
    // once.
    shot.transform().SetPosition({-4, 1, 0});
    rb.SetVelocity({600, 0, 0});
    Step(10);
    EXPECT_GT(shot.transform().position().x, 1.0f);

    // "Swept" is not a name of the enum. The error has to come from parsing the text, before
    // anything is instantiated.
    const char* kBad = R"({"objects": [{"name": "Shot", "components": [
        {"type": "Rigidbody", "collisionDetectionMode": "Swept"}]}]})";
    EXPECT_THROW(Prefab::FromText(kBad, "bad.json", world->fileOptions()), DataError);
}

}  // namespace
}  // namespace ew
