// The demolition blast: who it pushes, how hard by distance, once, and when.
#include <gtest/gtest.h>

#include <cmath>

#include "PhysicsFixture.h"
#include "platform/physics/Blast.h"

namespace ew {
namespace {

class BlastTest : public PhysicsFixture {
protected:
    // With gravity off, a ball's velocity after the blast is the blast's own push, so speeds can
    // be compared directly.
    BlastTest() { physics.SetGravity({0, 0, 0}); }

    // With radius 5 and force 10, a unit mass at distance d leaves at 10 × (1 − d / 5). The blast
    // is set up but not started: the caller has to call SetOff, which lets the other bodies enter
    // the world first.
    Blast& MakeBlast(float delay = 0) {
        GameObject& go = world->CreateGameObject("Blast");
        Blast& blast = go.AddComponent<Blast>();
        blast.radius = 5;
        blast.force = 10;
        blast.delay = delay;
        return blast;
    }
    // A free unit-mass ball.
    Rigidbody& Ball(const std::string& name, const Vec3& at) { return Body(Sphere(name, at, 0.2f)); }
};

TEST_F(BlastTest, PushesEveryFreeBodyInRangeOutwardByDistanceOnce) {
    struct At {
        const char* name;
        Vec3 position;
        float speed;  // force × (1 − distance / radius) for a unit mass
    };
    // Far lies at the end of a 3-4-5 triangle, exactly on the radius, so it counts as pushed but
    // gains no speed. Out is beyond reach even with its ball radius of 0.2, so its zero comes from
    // not being counted.
    const At cases[] = {{"Near", {1, 0, 0}, 8},
                        {"Middle", {0, 0, -2.5f}, 5},
                        {"Far", {-3, 4, 0}, 0},
                        {"Edge", {0, 4, 0}, 2},
                        {"Out", {0, 5.5f, 0}, 0}};
    std::vector<Rigidbody*> bodies;
    for (const At& c : cases) bodies.push_back(&Ball(c.name, c.position));
    Rigidbody& held = Body(Sphere("Kinematic", {1, 1, 0}, 0.2f), 1, true);
    GameObject& wall = Box("Static", {-1, 0, 0});
    Rigidbody& heavy = Body(Sphere("Heavy", {0, 0, 2}, 0.2f), 4);
    Blast& blast = MakeBlast();
    Step();  // everything settles into the world first
    blast.SetOff();
    Step();
    ASSERT_TRUE(blast.HasPushed());
    EXPECT_EQ(blast.pushedBodies(), 5);  // Near, Middle, Far (falloff 0), Edge, Heavy
    Step();                              // the impulses act as the next physics step begins

    for (std::size_t i = 0; i < bodies.size(); ++i) {
        const Vec3 v = bodies[i]->velocity();
        EXPECT_NEAR(glm::length(v), cases[i].speed, 1e-3f) << cases[i].name;
        if (cases[i].speed > 0) {
            EXPECT_GT(glm::dot(glm::normalize(v), glm::normalize(cases[i].position)), 0.999f)
                << cases[i].name << " is pushed straight away from the centre";
        }
    }
    // At distance 2 the impulse is 10 × (1 − 2 / 5) = 6, which mass 4 turns into a speed of 1.5.
    EXPECT_NEAR(glm::length(heavy.velocity()), 6.0f / 4, 1e-3f) << "an impulse: a heavier body moves less";
    EXPECT_EQ(held.velocity(), Vec3(0));
    EXPECT_EQ(held.transform().position(), Vec3(1, 1, 0));
    EXPECT_EQ(wall.transform().position(), Vec3(-1, 0, 0));

    // Once: later steps and a second SetOff add nothing.
    const Vec3 near = bodies[0]->velocity();
    blast.SetOff();
    Step(10);
    EXPECT_NEAR(glm::length(bodies[0]->velocity() - near), 0.0f, 1e-4f);
    EXPECT_FALSE(blast.IsArmed());
}

TEST_F(BlastTest, PushFallsOnTheStepThatCompletesTheDelay) {
    for (const float delay : {0.0f, 0.5f, 1.0f}) {
        Rigidbody& ball = Ball("Ball", {2, 0, 0});
        Blast& blast = MakeBlast(delay);
        Step();
        blast.SetOff();
        // A delay of 0.5 takes 30 steps, so 29 pass without a push and the 30th delivers it. A
        // zero delay still needs one step, hence the minimum of 1, which makes the wait below
        // Step(0).
        const int steps = std::max(1, static_cast<int>(std::lround(delay * 60)));
        Step(steps - 1);
        EXPECT_FALSE(blast.HasPushed()) << "delay " << delay;
        EXPECT_TRUE(blast.IsArmed());
        Step();
        EXPECT_TRUE(blast.HasPushed()) << "delay " << delay;
        EXPECT_EQ(ball.velocity(), Vec3(0)) << "moves from the next step on";
        Step();
        EXPECT_GT(ball.velocity().x, 0.0f) << "delay " << delay;
        // Both objects go before the next delay is tried, or the old ball would still be in range
        // of the new blast.
        world->Destroy(ball.gameObject());
        world->Destroy(blast.gameObject());
        Step();
    }
}

TEST_F(BlastTest, LiftMaskAndStartFromData) {
    const char* kBlast = R"({"objects": [{"name": "Blast", "components": [{"type": "Blast",
        "radius": 3, "force": 6, "upwardLift": 2, "setOffOnStart": true, "mask": ["Default"]}]}]})";
    Rigidbody& level = Ball("Level", {1.5f, 0, 0});
    GameObject& other = Sphere("OtherLayer", {0, 0, 1}, 0.2f);
    other.SetLayer(8);
    Rigidbody& skipped = Body(other);
    world->Instantiate(Prefab::FromText(kBlast, "blast.json", world->fileOptions()));
    // The first step starts the blast and pushes; the second lets the impulse act.
    Step(2);
    // From 2 below the centre: a body level with it goes up as well as away.
    const Vec3 v = level.velocity();
    // The falloff uses the distance from the real centre, 1.5 of 3, giving speed 3. The lift
    // changes the direction alone: from (0, −2, 0) to the ball is (1.5, 2, 0), so v is (1.8, 2.4,
    // 0).
    EXPECT_NEAR(glm::length(v), 6 * 0.5f, 1e-3f);
    EXPECT_NEAR(v.y / v.x, 2 / 1.5f, 1e-3f);
    EXPECT_EQ(skipped.velocity(), Vec3(0));
}

}  // namespace
}  // namespace ew
