/*
 * Checks the spatial queries of the physics system: rays, lines, swept spheres and boxes, and
 * overlap tests. Most tests place a few axis-aligned shapes at round coordinates and compare the
 * hit with a distance worked out by hand. Queries run straight after objects are created, moved or
 * switched off, without a Step, so the tests also require that such changes are seen at once.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "PhysicsFixture.h"
#include "platform/physics/CapsuleCollider.h"
#include "platform/physics/MeshCollider.h"
#include "support/MathAsserts.h"

namespace ew {
namespace {

using test::ExpectNear;
using QueryTest = PhysicsFixture;

TEST_F(QueryTest, BoxCastStopsAtTheWallInFrontOfTheTarget) {
    GameObject& wall = Box("Wall", {0, 0, 3}, {4, 4, 0.2f});
    GameObject& target = Box("Target", {0, 0, 6});
    // The second argument holds half extents, so this box is 0.5 wide.
    auto hit = physics.BoxCast({0, 0, 0}, {0.25f, 0.25f, 0.25f}, {0, 0, 1});
    ASSERT_TRUE(hit);
    EXPECT_EQ(hit->gameObject, &wall);
    // The distance is how far the box's centre travels: 3 - 0.1 - 0.25 = 2.65. The hit point lies
    // on the wall's face at z = 2.9.
    EXPECT_NEAR(hit->distance, 3 - 0.1f - 0.25f, 0.02f);
    EXPECT_NEAR(hit->point.z, 2.9f, 0.02f);
    EXPECT_NEAR(hit->normal.z, -1, 1e-3);

    // No Step follows, so the next cast has to see the deactivation by itself.
    wall.SetActive(false);
    hit = physics.BoxCast({0, 0, 0}, {0.25f, 0.25f, 0.25f}, {0, 0, 1});
    ASSERT_TRUE(hit);
    EXPECT_EQ(hit->gameObject, &target);
    EXPECT_NEAR(hit->distance, 6 - 0.5f - 0.25f, 0.02f);
    // The target would be met at 5.25, just past the limit of 5.
    EXPECT_FALSE(physics.BoxCast({0, 0, 0}, {0.25f, 0.25f, 0.25f}, {0, 0, 1}, Quat(1, 0, 0, 0), 5.0f));
}

TEST_F(QueryTest, RotatedBoxCastReachesFurther) {
    Box("Wall", {0, 0, 3}, {4, 4, 0.2f});
    // A thin plank turned 90 degrees about y points its long side at the wall.
    auto hit = physics.BoxCast({0, 0, 0}, {1, 0.1f, 0.1f}, {0, 0, 1}, EulerToQuat({0, 90, 0}));
    ASSERT_TRUE(hit);
    // The half length of 1 now points along z, giving 3 - 0.1 - 1 = 1.9. Unturned, the plank would
    // travel 2.8.
    EXPECT_NEAR(hit->distance, 3 - 0.1f - 1, 0.02f);
}

TEST_F(QueryTest, LinecastHitsOnlyWithinTheSegment) {
    GameObject& wall = Box("Wall", {0, 0, 3}, {4, 4, 0.2f});
    // The wall's near face is at z = 2.9, so this segment ends 0.1 short of it.
    EXPECT_FALSE(physics.Linecast({0, 0, 0}, {0, 0, 2.8f}));
    auto hit = physics.Linecast({0, 0, 0}, {0, 0, 3});
    ASSERT_TRUE(hit);
    EXPECT_EQ(hit->gameObject, &wall);
    EXPECT_NEAR(hit->distance, 2.9f, 1e-3);
    ExpectNear(hit->point, {0, 0, 2.9f}, 1e-3);
    ExpectNear(hit->normal, {0, 0, -1}, 1e-4);
    EXPECT_EQ(hit->collider, wall.GetComponent<BoxCollider>());
}

// Wraps queries with different signatures and result types as one yes-or-no call, so a single test
// body covers them all.
struct MaskCase {
    const char* name;
    std::function<bool(PhysicsWorld&, LayerMask)> query;  // whether it found the layer-8 target
};

class MaskTest : public PhysicsFixture, public ::testing::WithParamInterface<MaskCase> {};

TEST_P(MaskTest, ExcludedLayerIsNotHit) {
    Box("Target", {0, 0, 3}).SetLayer(8);
    // A mask has one bit per layer: the first has bit 8 alone, the second has every bit except 8.
    const LayerMask with{1u << 8}, without{~(1u << 8)};
    EXPECT_TRUE(GetParam().query(physics, with));
    EXPECT_FALSE(GetParam().query(physics, without));
    // An empty mask selects no layer, so it must not be taken to mean "no filter".
    EXPECT_FALSE(GetParam().query(physics, LayerMask{0}));
}

INSTANTIATE_TEST_SUITE_P(
    Queries, MaskTest,
    ::testing::Values(
        MaskCase{"Raycast",
                 [](PhysicsWorld& p, LayerMask m) {
                     return p.Raycast({0, 0, 0}, {0, 0, 1}, 10, m).has_value();
                 }},
        MaskCase{"RaycastAll",
                 [](PhysicsWorld& p, LayerMask m) {
                     return !p.RaycastAll({0, 0, 0}, {0, 0, 1}, 10, m).empty();
                 }},
        MaskCase{"Linecast",
                 [](PhysicsWorld& p, LayerMask m) {
                     return p.Linecast({0, 0, 0}, {0, 0, 5}, m).has_value();
                 }},
        MaskCase{"SphereCast",
                 [](PhysicsWorld& p, LayerMask m) {
                     return p.SphereCast({0, 0, 0}, 0.4f, {0, 0, 1}, 10, m).has_value();
                 }},
        MaskCase{"BoxCast",
                 [](PhysicsWorld& p, LayerMask m) {
                     return p.BoxCast({0, 0, 0}, Vec3(0.3f), {0, 0, 1}, Quat(1, 0, 0, 0), 10, m).has_value();
                 }},
        MaskCase{"OverlapSphere",
                 [](PhysicsWorld& p, LayerMask m) {
                     // The box starts at z = 2.5 and the sphere reaches 2.4 + 0.5 = 2.9, so they
                     // overlap although the sphere's centre is outside.
                     return !p.OverlapSphere({0, 0, 2.4f}, 0.5f, m).empty();
                 }},
        MaskCase{"OverlapBox",
                 [](PhysicsWorld& p, LayerMask m) {
                     // This small box lies wholly inside the target, so containment has to count
                     // as overlap.
                     return !p.OverlapBox({0, 0, 3}, Vec3(0.1f), Quat(1, 0, 0, 0), m).empty();
                 }}),
    CaseName);

TEST_F(QueryTest, DefaultMaskSkipsTheIgnoreRaycastLayer) {
    Box("Hidden", {0, 0, 3}).SetLayer(LayerTable::kIgnoreRaycast);
    EXPECT_FALSE(physics.Raycast({0, 0, 0}, {0, 0, 1}));
    // The distance is spelled out just to reach the mask argument behind it.
    EXPECT_TRUE(physics.Raycast({0, 0, 0}, {0, 0, 1}, PhysicsWorld::kInfinity, PhysicsWorld::kAllLayers));
}

TEST_F(QueryTest, TriggersAreHitOnlyWhenTheQueryAsksForThem) {
    GameObject& zone = Box("Zone", {0, 0, 3});
    zone.GetComponent<BoxCollider>()->isTrigger = true;
    GameObject& wall = Box("Wall", {0, 0, 6});
    const LayerMask all = PhysicsWorld::kAllLayers;
    // The zone is nearer, with its face at z = 2.5, yet a default query passes through it to the
    // wall.
    EXPECT_EQ(physics.Raycast({0, 0, 0}, {0, 0, 1})->gameObject, &wall);
    EXPECT_EQ(physics.Raycast({0, 0, 0}, {0, 0, 1}, 20, all, QueryTriggers::Collide)->gameObject, &zone);
    EXPECT_EQ(physics.SphereCast({0, 0, 0}, 0.2f, {0, 0, 1})->gameObject, &wall);
    EXPECT_EQ(physics.SphereCast({0, 0, 0}, 0.2f, {0, 0, 1}, 20, all, QueryTriggers::Collide)->gameObject,
              &zone);
    EXPECT_TRUE(physics.OverlapSphere({0, 0, 3}, 0.1f).empty());
    // Comparing whole vectors also proves that the zone is listed once and nothing else is.
    EXPECT_EQ(physics.OverlapSphere({0, 0, 3}, 0.1f, all, QueryTriggers::Collide),
              std::vector<Collider*>{zone.GetComponent<BoxCollider>()});
}

TEST_F(QueryTest, CastsIgnoreCollidersTheyStartInside) {
    GameObject& shell = Sphere("Shell", {0, 0, 0}, 1.0f);
    GameObject& wall = Box("Wall", {0, 0, 5});
    auto ray = physics.Raycast({0, 0, 0}, {0, 0, 1});
    ASSERT_TRUE(ray);
    EXPECT_EQ(ray->gameObject, &wall);
    // The wall's near face is at 5 - 0.5 = 4.5. The sphere cast below stops its radius earlier, at
    // 4.2.
    EXPECT_NEAR(ray->distance, 4.5f, 1e-3);
    auto sphere = physics.SphereCast({0, 0, 0}, 0.3f, {0, 0, 1});
    ASSERT_TRUE(sphere);
    EXPECT_EQ(sphere->gameObject, &wall);
    EXPECT_NEAR(sphere->distance, 4.2f, 0.02f);
    // Overlapping at the start, not containing the origin: still ignored by a sphere cast.
    auto grazing = physics.SphereCast({0, 0, -1.2f}, 0.5f, {0, 0, 1});
    // The cast sphere spans z from -1.7 to -0.7 and the shell begins at -1, so they overlap by 0.3
    // while the start point is 0.2 outside the shell.
    ASSERT_TRUE(grazing);
    EXPECT_EQ(grazing->gameObject, &wall);
    auto box = physics.BoxCast({0, 0, 0}, Vec3(0.2f), {0, 0, 1});
    ASSERT_TRUE(box);
    EXPECT_EQ(box->gameObject, &wall);
    // The list form must leave out the shell as well, which leaves the wall alone.
    EXPECT_EQ(physics.RaycastAll({0, 0, 0}, {0, 0, 1}).size(), 1u);
    // The same for a convex hull and a capsule around the origin of the ray.
    shell.SetActive(false);
    GameObject& hull = world->CreateGameObject("Hull");
    hull.AddComponent<MeshCollider>().convex = true;
    // Four points form a tetrahedron around the origin: at z = 0 its cross-section still has
    // corners (-0.6, -0.6), (0.6, -0.6) and (0, 0.6).
    hull.GetComponent<MeshCollider>()->SetMesh({{-1, -1, -1}, {1, -1, -1}, {0, 1, -1}, {0, 0, 1.5f}},
                                               {0, 1, 2, 0, 1, 3});
    GameObject& pill = world->CreateGameObject("Pill");
    pill.AddComponent<CapsuleCollider>().direction = CapsuleDirection::Z;
    for (const Vec3& dir : {Vec3(0, 0, 1), Vec3(0, 0, -1), Vec3(0, 1, 0)}) {
        auto inside = physics.Raycast({0, 0, 0}, dir, 20);
        // Finding nothing is allowed, because the wall stands in the +z direction only; a hit on
        // the hull or the pill would fail.
        EXPECT_TRUE(!inside || inside->gameObject == &wall) << dir.x << dir.y << dir.z;
    }
    EXPECT_EQ(physics.Raycast({0, 0, -5}, {0, 0, 1})->gameObject, &hull) << "from outside the hull is hit";
    // Hull and pill also sit at the origin, so they must be off before the shell is tested alone.
    hull.SetActive(false);
    pill.SetActive(false);
    shell.SetActive(true);
    // From outside the same collider is hit.
    auto outside = physics.Raycast({0, 0, -3}, {0, 0, 1});
    ASSERT_TRUE(outside);
    EXPECT_EQ(outside->gameObject, &shell);
    // The shell's near side is at z = -1, so the ray travels 3 - 1 = 2 and the sphere of radius
    // 0.3 below travels 1.7.
    EXPECT_NEAR(outside->distance, 2.0f, 1e-3);
    auto outsideSphere = physics.SphereCast({0, 0, -3}, 0.3f, {0, 0, 1});
    ASSERT_TRUE(outsideSphere);
    EXPECT_EQ(outsideSphere->gameObject, &shell);
    EXPECT_NEAR(outsideSphere->distance, 1.7f, 0.02f);
}

TEST_F(QueryTest, RaycastStartingInsideAMeshSeesNoBackFace) {
    GameObject& room = world->CreateGameObject("Room");
    // A closed cube of side 2 around the origin, faces outwards.
    std::vector<Vec3> v{{-1, -1, -1}, {1, -1, -1}, {1, 1, -1}, {-1, 1, -1},
                        {-1, -1, 1},  {1, -1, 1},  {1, 1, 1},  {-1, 1, 1}};
    // Twelve triangles, two per side. The order of the corners sets which way a face points, so
    // swapping two indexes would turn that face inwards and change both results below.
    std::vector<int> idx{0, 2, 1, 0, 3, 2, 4, 5, 6, 4, 6, 7, 0, 1, 5, 0, 5, 4,
                         3, 7, 6, 3, 6, 2, 0, 4, 7, 0, 7, 3, 1, 2, 6, 1, 6, 5};
    room.AddComponent<MeshCollider>().SetMesh(v, idx);
    auto outside = physics.Raycast({0, 0, -5}, {0, 0, 1});
    ASSERT_TRUE(outside);
    EXPECT_NEAR(outside->distance, 4.0f, 1e-3);
    // From the centre the ray meets the z = 1 side from behind, and back faces do not count.
    EXPECT_FALSE(physics.Raycast({0, 0, 0}, {0, 0, 1}));
}

TEST_F(QueryTest, RaycastAllListsEveryColliderNearestFirst) {
    // The far box is created first, so creation order alone would give the wrong list.
    GameObject& far = Box("Far", {0, 0, 8});
    GameObject& near = Box("Near", {0, 0, 3});
    auto hits = physics.RaycastAll({0, 0, 0}, {0, 0, 1});
    ASSERT_EQ(hits.size(), 2u);
    EXPECT_EQ(hits[0].gameObject, &near);
    EXPECT_EQ(hits[1].gameObject, &far);
    EXPECT_NEAR(hits[1].distance, 7.5f, 1e-3);
}

TEST_F(QueryTest, HitsOnCompoundBodiesNameTheChildCollider) {
    // The cart has a body but no collider of its own; its shape comes entirely from the two
    // children.
    GameObject& cart = world->CreateGameObject("Cart");
    Rigidbody& rb = Body(cart);
    rb.useGravity = false;
    GameObject& left = Box("Left", {-2, 0, 0}, {1, 1, 1}, &cart.transform());
    GameObject& right = Box("Right", {2, 0, 0}, {1, 1, 1}, &cart.transform());
    auto hitRight = physics.Raycast({2, 5, 0}, {0, -1, 0});
    auto hitLeft = physics.Raycast({-2, 5, 0}, {0, -1, 0});
    ASSERT_TRUE(hitRight && hitLeft);
    EXPECT_EQ(hitRight->gameObject, &right);
    EXPECT_EQ(hitLeft->gameObject, &left);
    EXPECT_EQ(hitLeft->rigidbody, &rb);
    // A hit names the child through gameObject and collider, but the body's owner through
    // rigidbody and transform.
    EXPECT_EQ(hitLeft->transform, &cart.transform());
    // The children cover x from -2.5 to -1.5 and from 1.5 to 2.5, so a ray at x = 0 passes between
    // them.
    EXPECT_FALSE(physics.Raycast({0, 5, 0}, {0, -1, 0})) << "nothing between the children";
    right.SetLayer(8);
    // The mask holds layer 0 alone, which the right child has just left.
    EXPECT_FALSE(physics.Raycast({2, 5, 0}, {0, -1, 0}, 10, LayerMask{1u << 0}))
        << "each child by its own layer";
}

// A walker-like body (two children on two layers) above a stage floor on a third layer: casts from
// inside it find the floor when they ask for the floor's layer only, and find a child of the body
// exactly when they ask for that child's layer (whatever its place among the children).
TEST_F(QueryTest, CastsFromInsideABodyTestItsChildrenByTheirLayers) {
    constexpr int kPlayer = 8, kProp = 9, kStage = 10;
    Floor().SetLayer(kStage);
    GameObject& walker = world->CreateGameObject("Walker");
    walker.transform().SetPosition({0, 1, 0});
    walker.SetLayer(kPlayer);
    Body(walker).useGravity = false;
    // The torso fills y from 0 to 2 and x and z from -0.3 to 0.3, so the start point of the casts
    // at y = 1.2 is inside it.
    Box("Torso", {0, 1, 0}, {0.6f, 2, 0.6f}, &walker.transform()).SetLayer(kPlayer);
    GameObject& bag = Box("Bag", {0, 1, 3}, {0.5f, 0.5f, 0.5f}, &walker.transform());
    bag.SetLayer(kProp);
    const Vec3 inside{0, 1.2f, 0};
    auto ground = physics.SphereCast(inside, 0.2f, {0, -1, 0}, 2, LayerMask{1u << kStage});
    ASSERT_TRUE(ground);
    EXPECT_EQ(ground->gameObject->name, "Floor");
    // The sphere's lower side starts at 1.2 - 0.2 = 1.0 above the floor. The next cast is limited
    // to 0.9 and so falls short.
    EXPECT_NEAR(ground->distance, 1.0f, 0.02f);
    EXPECT_FALSE(physics.SphereCast(inside, 0.2f, {0, -1, 0}, 0.9f, LayerMask{1u << kStage}));
    EXPECT_EQ(physics.Raycast(inside, {0, -1, 0}, 2, LayerMask{1u << kStage})->gameObject->name, "Floor");
    auto toBag = physics.SphereCast(inside, 0.2f, {0, 0, 1}, 5, LayerMask{1u << kProp});
    ASSERT_TRUE(toBag);
    EXPECT_EQ(toBag->gameObject, &bag);
    EXPECT_EQ(physics.BoxCast(inside, Vec3(0.1f), {0, 0, 1}, Quat(1, 0, 0, 0), 5, LayerMask{1u << kProp})
                  ->gameObject,
              &bag);
    EXPECT_EQ(physics.Raycast(inside, {0, 0, 1}, 5, LayerMask{1u << kProp})->gameObject, &bag);
    EXPECT_FALSE(physics.SphereCast(inside, 0.2f, {0, 0, 1}, 5, LayerMask{1u << kPlayer}))
        << "the torso it starts in is ignored, the bag is on another layer";
}

TEST_F(QueryTest, StaticCollidersFollowTheirTransform) {
    GameObject& wall = Box("Wall", {0, 0, 3});
    ASSERT_TRUE(physics.Raycast({0, 0, 0}, {0, 0, 1}));
    // The wall has no Rigidbody and no frame runs, so the query itself has to pick up the new
    // position.
    wall.transform().SetPosition({0, 10, 3});
    EXPECT_FALSE(physics.Raycast({0, 0, 0}, {0, 0, 1}));
    auto hit = physics.Raycast({0, 10, 0}, {0, 0, 1});
    ASSERT_TRUE(hit);
    EXPECT_NEAR(hit->distance, 2.5f, 1e-3);
    wall.transform().SetLocalScale({1, 1, 4});
    // A z scale of 4 makes the half depth 2, which brings the near face to 3 - 2 = 1.
    EXPECT_NEAR(physics.Raycast({0, 10, 0}, {0, 0, 1})->distance, 1.0f, 1e-3);
}

TEST_F(QueryTest, SphereAndCapsuleShapesHaveTheirSize) {
    Sphere("Ball", {0, 0, 5}, 1.5f);
    EXPECT_NEAR(physics.Raycast({0, 0, 0}, {0, 0, 1})->distance, 3.5f, 1e-3);
    GameObject& pill = world->CreateGameObject("Pill");
    pill.transform().SetPosition({10, 0, 0});
    auto& capsule = pill.AddComponent<CapsuleCollider>();
    capsule.radius = 0.5f;
    capsule.height = 4;
    capsule.direction = CapsuleDirection::Z;
    // The height of 4 includes the round ends, so the capsule spans z from -2 to 2 and the ray
    // travels 10 - 2 = 8.
    EXPECT_NEAR(physics.Raycast({10, 0, -10}, {0, 0, 1})->distance, 8.0f, 1e-3);
    // At z = 1.5 the round end is just starting and the radius is still 0.5, hence 5 - 0.5 = 4.5.
    // At 2.1 the ray is past the tip.
    EXPECT_NEAR(physics.Raycast({10, 5, 1.5f}, {0, -1, 0})->distance, 4.5f, 1e-3);
    EXPECT_FALSE(physics.Raycast({10, 5, 2.1f}, {0, -1, 0}));
}

TEST_F(QueryTest, OverlapListsCollidersInRegistrationOrder) {
    GameObject& a = Box("A", {0, 0, 0});
    GameObject& b = Sphere("B", {1, 0, 0});
    Box("Far", {10, 0, 0});
    auto found = physics.OverlapSphere({0.5f, 0, 0}, 0.6f);
    // The order is part of the check: the box was created before the sphere, so it comes first.
    EXPECT_EQ(found,
              (std::vector<Collider*>{a.GetComponent<BoxCollider>(), b.GetComponent<SphereCollider>()}));
    EXPECT_EQ(physics.OverlapBox({10, 0, 0}, Vec3(0.1f)).size(), 1u);
    // This box spans x from 4.5 to 5.5, in the gap between the sphere's end at 1.5 and the far
    // box's start at 9.5.
    EXPECT_TRUE(physics.OverlapBox({5, 0, 0}, Vec3(0.5f)).empty());
}

TEST_F(QueryTest, DebugLinesOutlineCollidersAndKeepCastsForAFrame) {
    Box("Crate", {0, 0, 0});
    // Counted before any cast, as the baseline that the last check returns to. A box has 12 edges,
    // hence the lower bound.
    const std::size_t outline = physics.DebugLines().size();
    EXPECT_GE(outline, 12u);
    physics.Raycast({0, 5, 0}, {0, -1, 0});
    auto lines = physics.DebugLines();
    ASSERT_GT(lines.size(), outline);
    bool found = false;
    // The line should run from the ray's origin to the top of the crate at y = 0.5, not on to the
    // ray's full length.
    for (const DebugLine& l : lines) found |= l.start == Vec3(0, 5, 0) && std::abs(l.end.y - 0.5f) < 1e-3f;
    EXPECT_TRUE(found) << "the cast from its origin to the hit point";
    // One frame clears the recorded casts and leaves the collider outlines.
    Step(1);
    EXPECT_EQ(physics.DebugLines().size(), outline);
}

TEST_F(QueryTest, DegenerateQueriesFindNothing) {
    // The crate lies straight below the start points, so a proper downward cast would hit it. The
    // misses come from the zero direction, the zero length and the negative length.
    Box("Crate", {0, 0, 0});
    EXPECT_FALSE(physics.Raycast({0, 5, 0}, {0, 0, 0}));
    EXPECT_FALSE(physics.SphereCast({0, 5, 0}, 0.5f, {0, -1, 0}, 0));
    EXPECT_FALSE(physics.Raycast({0, 5, 0}, {0, -1, 0}, -1));
}

}  // namespace
}  // namespace ew
