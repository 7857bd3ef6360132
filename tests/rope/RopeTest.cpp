// Ropes in a World with the physics system and nothing else: how they hang, hold and carry bodies,
// tear and rebuild, and that a run repeats exactly.
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "physics/PhysicsFixture.h"
#include "platform/core/Transform.h"
#include "platform/rope/Rope.h"
#include "platform/rope/RopeAttachment.h"
#include "platform/rope/RopeComponents.h"

namespace ew {
namespace {

// Hangs ropes in a physics world, steps it, and checks particle positions, segment lengths and
// attachments. HangingRope builds a straight rope and pins its top to an object with Attach, which
// the tests also use to tie the other end to bodies. Ropes and attachments take their fields when
// they are enabled, so the helpers set the fields and then switch the object off and on. The
// determinism test at the end makes its own worlds through RunOnce and does not use the fixture.
class RopeTest : public PhysicsFixture {
protected:
    RopeTest() { RegisterRopeComponents(registry); }

    // A rope of `segments` segments 0.25 long hanging straight down from (0, 5, 0), its top
    // particle fixed to a bodiless anchor object.
    Rope& HangingRope(int segments = 10) {
        GameObject& anchor = world->CreateGameObject("Anchor");
        anchor.transform().SetPosition({0, 5, 0});
        GameObject& go = world->CreateGameObject("Rope");
        go.transform().SetPosition({0, 5, 0});
        Rope& rope = go.AddComponent<Rope>();
        rope.segments.value = segments;
        // Points are relative to the rope's object: 10 segments run from y = 5 down to y = 2.5 in
        // the world.
        rope.points.points = {{0, 0, 0}, {0, -0.25f * static_cast<float>(segments), 0}};
        // Fields are read when the rope is built: set them, then build it anew.
        go.SetActive(false);
        go.SetActive(true);
        // Attached after the rebuild, so the particle it takes hold of belongs to the rope that
        // stays.
        Attach(rope, 0, &anchor);
        return rope;
    }
    // A particle index of -1 means the last particle, as the tests that tie a body to the lower
    // end rely on.
    RopeAttachment& Attach(Rope& rope, int particle, GameObject* target) {
        GameObject& go = world->CreateGameObject("Attachment");
        auto& a = go.AddComponent<RopeAttachment>();
        a.particle.value = particle;
        a.target = target;
        a.rope = &rope;
        go.SetActive(false);  // enabled again with its fields set
        go.SetActive(true);
        return a;
    }
    // The current distance between a segment's two end particles, which shows how far the link has
    // stretched from 0.25.
    static float Length(const Rope& rope, int segment) {
        const auto [p, q] = rope.SegmentParticles(segment);
        return glm::length(rope.ParticlePosition(q) - rope.ParticlePosition(p));
    }
};

TEST_F(RopeTest, IsLaidOutFromStartToEndInEqualSegments) {
    Rope& rope = HangingRope(4);
    EXPECT_EQ(rope.SegmentCount(), 4);
    EXPECT_EQ(rope.ParticleCount(), 5);
    for (int p = 0; p < 5; ++p) {
        const Vec3 at = rope.ParticlePosition(p);
        EXPECT_NEAR(at.y, 5 - 0.25f * static_cast<float>(p), 1e-5f) << p;
        EXPECT_NEAR(at.x, 0, 1e-6f);
    }
    // Segment s joins particles s and s + 1, so there is one more particle than segments.
    EXPECT_EQ(rope.SegmentParticles(3), std::make_pair(3, 4));
    EXPECT_THROW((void)rope.ParticlePosition(5), std::out_of_range);
    // Here -1 is out of range; the meaning of last particle belongs to attachments.
    EXPECT_THROW((void)rope.SegmentParticles(-1), std::out_of_range);
}

TEST_F(RopeTest, IsLaidOutEvenlyAlongABentLine) {
    GameObject& go = world->CreateGameObject("Bent");
    go.transform().SetPosition({1, 2, 0});
    Rope& rope = go.AddComponent<Rope>();
    // The path is 1 down and 1 sideways, 2 in all, so 4 segments are 0.5 long and particle 2 falls
    // on the corner. The expected points include the object's position (1, 2, 0).
    rope.points.points = {{0, 0, 0}, {0, -1, 0}, {0, -1, 0}, {1, -1, 0}};  // a repeated point adds nothing
    rope.segments.value = 4;
    go.SetActive(false);
    go.SetActive(true);
    const std::vector<Vec3> expected{{1, 2, 0}, {1, 1.5f, 0}, {1, 1, 0}, {1.5f, 1, 0}, {2, 1, 0}};
    for (int p = 0; p < 5; ++p)
        EXPECT_LT(glm::length(rope.ParticlePosition(p) - expected[static_cast<std::size_t>(p)]), 1e-5f) << p;
}

TEST_F(RopeTest, HangsFromItsFixedParticleKeepingItsLength) {
    Rope& rope = HangingRope();
    Step(300);
    EXPECT_NEAR(rope.ParticlePosition(0).y, 5, 1e-5f) << "the fixed particle stays";
    const Vec3 bottom = rope.ParticlePosition(10);
    EXPECT_NEAR(bottom.x, 0, 0.01f);
    // Ten links of 0.25 make 2.5; the tolerance leaves room for a little stretch under the rope's
    // own weight.
    EXPECT_NEAR(bottom.y, 5 - 2.5f, 0.1f) << "stiff links keep the rope about its length";
    for (int s = 0; s < 10; ++s) EXPECT_NEAR(Length(rope, s), 0.25f, 0.02f) << s;
}

TEST_F(RopeTest, AnUnheldRopeFalls) {
    GameObject& go = world->CreateGameObject("Loose");
    go.transform().SetPosition({0, 5, 0});
    Rope& rope = go.AddComponent<Rope>();
    Step(60);
    EXPECT_LT(rope.ParticlePosition(0).y, 1) << "a second of free fall is about 4.9 down";
}

TEST_F(RopeTest, TwoTearsAndOneRebuildLetTheLowerPiecesFall) {
    Rope& rope = HangingRope();
    Step(30);
    // Tear marks a segment and reports whether it did; the links are not cut until
    // RebuildConstraints. Segment 3 joins particles 3 and 4, and segment 6 joins 6 and 7, so the
    // pieces will be particles 0 to 3, 4 to 6 and 7 to 10.
    EXPECT_TRUE(rope.Tear(3));
    EXPECT_TRUE(rope.Tear(6));
    EXPECT_FALSE(rope.Tear(6)) << "a torn segment tears once";
    EXPECT_FALSE(rope.Tear(10)) << "no such segment";
    EXPECT_EQ(rope.IntactSegmentCount(), 10) << "tears take effect at the rebuild";
    rope.RebuildConstraints();
    rope.RebuildConstraints();  // nothing new torn: no work
    // The second call found nothing newly torn and so was not counted.
    EXPECT_EQ(rope.RebuildCount(), 1);
    EXPECT_EQ(rope.IntactSegmentCount(), 8);
    EXPECT_TRUE(rope.IsTorn(3) && rope.IsTorn(6) && !rope.IsTorn(4));
    Step(60);
    // Particle 3 is the lowest one still connected to the anchor, three links of 0.25 below it.
    EXPECT_NEAR(rope.ParticlePosition(3).y, 5 - 0.75f, 0.05f) << "the piece above the first tear still hangs";
    EXPECT_LT(rope.ParticlePosition(4).y, 0) << "the middle piece fell";
    EXPECT_LT(rope.ParticlePosition(10).y, -1) << "the bottom piece fell";
    EXPECT_NEAR(Length(rope, 4), 0.25f, 0.02f) << "the fallen pieces keep their links";
    EXPECT_NEAR(Length(rope, 8), 0.25f, 0.02f);
}

TEST_F(RopeTest, HoldsADynamicBodyUntilTheAttachmentGoes) {
    Rope& rope = HangingRope();
    // The block's centre starts 0.5 below the rope's end, and the attachment is expected to keep
    // that offset while the block swings.
    GameObject& block = Box("Block", rope.ParticlePosition(10) - Vec3(0, 0.5f, 0), {0.8f, 0.8f, 0.8f});
    Body(block, 2);
    Floor();
    RopeAttachment& holder = Attach(rope, -1, &block);
    Step(120);
    EXPECT_TRUE(holder.IsHolding());
    EXPECT_GT(block.transform().position().y, 1.5f) << "it hangs on the rope";
    EXPECT_NEAR(rope.ParticlePosition(10).y - block.transform().position().y, 0.5f, 0.1f);
    // Destroying the attachment's object is what releases the block; rope and block both remain.
    world->Destroy(holder.gameObject());
    Step(120);
    EXPECT_LT(block.transform().position().y, 0.6f) << "it fell to the floor";
}

TEST_F(RopeTest, AKinematicBodyCarriesTheRopeEnd) {
    Rope& rope = HangingRope();
    GameObject& carrier = Box("Carrier", rope.ParticlePosition(10), {0.3f, 0.3f, 0.3f});
    Body(carrier, 1, true);
    Attach(rope, -1, &carrier);
    Step(2);
    // Sixty moves of 0.02 add up to 1.2, with a step after each so that the end is led along and
    // not moved in one jump. The carrier ends about 2.77 from the anchor, farther than the rope's
    // 2.5, so the links stretch while both ends hold.
    for (int i = 0; i < 60; ++i) {
        carrier.transform().SetPosition(carrier.transform().position() + Vec3(0.02f, 0, 0));
        Step(1);
    }
    Step(30);
    EXPECT_NEAR(rope.ParticlePosition(10).x, 1.2f, 0.05f) << "the end went with the carrier";
    EXPECT_NEAR(rope.ParticlePosition(0).x, 0, 1e-5f);
}

TEST_F(RopeTest, AParticleFixedToAnObjectFollowsItsTransform) {
    Rope& rope = HangingRope();
    GameObject& anchor = *world->Find("Anchor");
    Step(10);
    anchor.transform().SetPosition({2, 6, 0});
    // A single step is enough: the pinned particle takes the object's new position without lagging
    // behind.
    Step(1);
    EXPECT_NEAR(glm::length(rope.ParticlePosition(0) - Vec3(2, 6, 0)), 0, 1e-4f);
}

// The held body's Bullet object is rebuilt when it turns kinematic, and gone while it is disabled:
// the rope keeps holding the new one and lets go of the missing one, never touching a stale one.
TEST_F(RopeTest, FollowsTheHeldBodyThroughRebuildsAndAbsence) {
    Rope& rope = HangingRope();
    GameObject& block = Box("Block", rope.ParticlePosition(10) - Vec3(0, 0.5f, 0), {0.8f, 0.8f, 0.8f});
    Rigidbody& body = Body(block, 2);
    RopeAttachment& holder = Attach(rope, -1, &block);
    Step(30);
    // Changed while the rope is holding the body, to check that the hold survives the switch.
    body.isKinematic = true;
    Step(30);
    EXPECT_TRUE(holder.IsHolding());
    body.SetEnabled(false);
    Step(5);
    // Without a body there is nothing to hold, but the attachment itself stays and waits.
    EXPECT_FALSE(holder.IsHolding());
    body.SetEnabled(true);
    // Set before the next step, so the body comes back as a dynamic one. No new attachment is
    // made: the existing one has to take hold again by itself.
    body.isKinematic = false;
    Step(60);
    EXPECT_TRUE(holder.IsHolding());
    EXPECT_GT(block.transform().position().y, 1.5f) << "held again once it is back";
    (void)physics.DebugLines();  // draws the rope's anchors too
}

TEST_F(RopeTest, ARopeBuiltAnewIsWhole) {
    Rope& rope = HangingRope();
    rope.Tear(2);
    rope.RebuildConstraints();
    rope.gameObject().SetActive(false);
    // Switching the object on builds the rope from its fields again; tears and the rebuild count
    // belong to the old build and are not carried over.
    rope.gameObject().SetActive(true);
    EXPECT_FALSE(rope.IsTorn(2));
    EXPECT_EQ(rope.IntactSegmentCount(), 10);
    EXPECT_EQ(rope.RebuildCount(), 0);
}

// Runs one fixed scenario in a world of its own and returns the final particle positions.
// Registry, world and physics are made anew on each call, so a second run inherits nothing from
// the first.
std::vector<Vec3> RunOnce() {
    ComponentRegistry registry;
    RegisterPhysicsComponents(registry);
    RegisterRopeComponents(registry);
    World world(registry);
    world.AddSystem<PhysicsWorld>(world);
    GameObject& go = world.CreateGameObject("Rope");
    go.transform().SetPosition({0, 3, 0});
    Rope& rope = go.AddComponent<Rope>();
    rope.points.points = {{0, 0, 0}, {2.5f, 0, 0}};  // laid out sideways, it swings down
    go.SetActive(false);
    go.SetActive(true);
    GameObject& pinGo = world.CreateGameObject("Pin");
    auto& pin = pinGo.AddComponent<RopeAttachment>();
    pin.rope = &rope;
    pinGo.SetActive(false);
    pinGo.SetActive(true);
    for (int i = 0; i < 90; ++i) world.Frame(kFrame);
    // Tearing halfway makes the comparison cover the rebuild and the loose piece's fall as well as
    // the swing before it.
    rope.Tear(5);
    rope.RebuildConstraints();
    for (int i = 0; i < 90; ++i) world.Frame(kFrame);
    std::vector<Vec3> out;
    for (int p = 0; p < rope.ParticleCount(); ++p) out.push_back(rope.ParticlePosition(p));
    return out;
}

TEST(RopeDeterminism, TwoRunsEndWithTheSameParticles) {
    const std::vector<Vec3> first = RunOnce();
    const std::vector<Vec3> second = RunOnce();
    ASSERT_EQ(first.size(), second.size());
    // Compared exactly, without a tolerance, because a repeated run must give the very same
    // values.
    for (std::size_t i = 0; i < first.size(); ++i) EXPECT_EQ(first[i], second[i]) << i;
    // The rope started at y = 3, so this shows that the tear really took effect and that the runs
    // compared were not idle.
    EXPECT_LT(first.back().y, 0) << "the torn end fell";
}

}  // namespace
}  // namespace ew
