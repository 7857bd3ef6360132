// Local and world placement, re-parenting, directions and the Euler angle conventions of Math.h.
#include <cmath>

#include "CoreTest.h"

namespace ew::test {
namespace {

// Angle in degrees between two rotations (q and -q are the same rotation).
float AngleBetween(const Quat& a, const Quat& b) {
    // The dot product of unit quaternions is the cosine of half the angle, hence the factor 2: a
    // quarter turn gives 0.7071, acos 45 degrees, result 90. The absolute value makes q and -q
    // equal, and the clamp keeps a rounded 1.0000001 from turning acos into NaN.
    const float d = std::min(1.0f, std::abs(glm::dot(glm::normalize(a), glm::normalize(b))));
    return glm::degrees(2.0f * std::acos(d));
}

using TransformTest = CoreTest;

struct PlacementCase {
    const char* name;
    Vec3 parentPosition, parentEuler, parentScale;
    Vec3 childLocal;
    Vec3 childWorld;  // worked out by hand from the conventions in Math.h
};

void PrintTo(const PlacementCase& c, std::ostream* os) {
    *os << c.name;
}

class PlacementTest : public CoreTest, public ::testing::WithParamInterface<PlacementCase> {};

// The same pair of points goes through four routes: the child's own position, the parent's point
// conversion, its inverse, and placing by world position. A wrong order of scale, rotation and
// translation in just one of them shows up as a disagreement.
TEST_P(PlacementTest, ChildPositionConvertsBetweenLocalAndWorld) {
    const PlacementCase& c = GetParam();
    GameObject& parent = world.CreateGameObject("Parent");
    parent.transform().SetLocalPosition(c.parentPosition);
    parent.transform().SetLocalEulerAngles(c.parentEuler);
    parent.transform().SetLocalScale(c.parentScale);
    GameObject& child = world.CreateGameObject("Child", &parent.transform());
    child.transform().SetLocalPosition(c.childLocal);

    EXPECT_TRUE(Near(child.transform().position(), c.childWorld));
    EXPECT_TRUE(Near(parent.transform().TransformPoint(c.childLocal), c.childWorld));
    EXPECT_TRUE(Near(parent.transform().InverseTransformPoint(c.childWorld), c.childLocal));

    // Placing by world position gives the same local position back.
    child.transform().SetLocalPosition({0, 0, 0});
    // Has to undo the parent's placement to find the local value. The local position was zeroed
    // first, so the earlier value cannot pass for the result.
    child.transform().SetPosition(c.childWorld);
    EXPECT_TRUE(Near(child.transform().localPosition(), c.childLocal));
    EXPECT_TRUE(Near(child.transform().position(), c.childWorld));
}

// The quarter turns pin down the signs: yaw takes +Z to +X and +X to -Z, pitch takes +Z to -Y, and
// roll takes +X to +Y. In the mirrored case x is 3 * -1 = -3, and y comes from the translation
// alone.
INSTANTIATE_TEST_SUITE_P(
    Parents, PlacementTest,
    ::testing::Values(
        PlacementCase{"Translation", {10, 0, 0}, {0, 0, 0}, {1, 1, 1}, {1, 2, 3}, {11, 2, 3}},
        PlacementCase{"YawNinety", {0, 0, 0}, {0, 90, 0}, {1, 1, 1}, {0, 0, 1}, {1, 0, 0}},
        PlacementCase{"YawNinetyOfRight", {0, 0, 0}, {0, 90, 0}, {1, 1, 1}, {1, 0, 0}, {0, 0, -1}},
        PlacementCase{"PitchNinety", {0, 0, 0}, {90, 0, 0}, {1, 1, 1}, {0, 0, 1}, {0, -1, 0}},
        PlacementCase{"RollNinety", {0, 0, 0}, {0, 0, 90}, {1, 1, 1}, {1, 0, 0}, {0, 1, 0}},
        PlacementCase{"UniformScale", {0, 0, 0}, {0, 0, 0}, {2, 2, 2}, {1, 1, 1}, {2, 2, 2}},
        PlacementCase{"NonUniformScale", {0, 0, 0}, {0, 0, 0}, {1, 2, 3}, {1, 1, 1}, {1, 2, 3}},
        // Scale first, then rotation, then translation: (1,0,0) -> (2,0,0) -> (0,0,-2) -> (10,0,-2).
        PlacementCase{"ScaleRotationTranslation", {10, 0, 0}, {0, 90, 0}, {2, 2, 2}, {1, 0, 0}, {10, 0, -2}},
        PlacementCase{"MirroredScale", {0, 5, 0}, {0, 0, 0}, {-1, 1, 1}, {3, 0, 0}, {-3, 5, 0}}),
    [](const ::testing::TestParamInfo<PlacementCase>& p) { return std::string(p.param.name); });

TEST_F(TransformTest, WorldRotationAndScaleCombineThroughTheHierarchy) {
    GameObject& parent = world.CreateGameObject("Parent");
    GameObject& child = world.CreateGameObject("Child", &parent.transform());
    parent.transform().SetLocalEulerAngles({0, 90, 0});
    parent.transform().SetLocalScale({2, 3, 4});
    child.transform().SetLocalEulerAngles({0, 90, 0});
    child.transform().SetLocalScale({0.5f, 1, 1});
    // Two quarter turns of yaw, the parent's and the child's, add up to 180 degrees, so forward
    // points along -Z.
    EXPECT_TRUE(Near(child.transform().forward(), {0, 0, -1}));
    EXPECT_LT(AngleBetween(child.transform().rotation(), EulerToQuat({0, 180, 0})), 0.01f);
    // The child's own turn puts its x axis along the parent's z (4 * 0.5) and its z along the parent's x.
    EXPECT_TRUE(Near(child.transform().lossyScale(), {2, 3, 2}));

    // Sets the world rotation to identity, so the local one must cancel the parent's yaw of 90 and
    // becomes -90.
    child.transform().SetRotation(EulerToQuat({0, 0, 0}));
    EXPECT_LT(AngleBetween(child.transform().localRotation(), EulerToQuat({0, -90, 0})), 0.01f);
}

TEST_F(TransformTest, MovingAParentMovesItsChildren) {
    GameObject& parent = world.CreateGameObject("Parent");
    GameObject& child = world.CreateGameObject("Child", &parent.transform());
    child.transform().SetLocalPosition({0, 1, 0});
    // Read once before the parent moves, so a result kept from this call would show up as stale
    // below.
    EXPECT_TRUE(Near(child.transform().position(), {0, 1, 0}));
    parent.transform().SetPosition({5, 0, 0});
    EXPECT_TRUE(Near(child.transform().position(), {5, 1, 0}));
    parent.transform().SetLocalEulerAngles({0, 0, 90});
    // The roll turns the local offset (0,1,0) into (-1,0,0), and (5,0,0) plus that is (4,0,0).
    EXPECT_TRUE(Near(child.transform().position(), {4, 0, 0}));
}

TEST_F(TransformTest, SetParentKeepsTheWorldPlacementOrTheLocalValues) {
    GameObject& parent = world.CreateGameObject("Parent");
    parent.transform().SetLocalPosition({10, 0, 0});
    parent.transform().SetLocalEulerAngles({0, 90, 0});
    parent.transform().SetLocalScale({2, 2, 2});

    GameObject& kept = world.CreateGameObject("Kept");
    kept.transform().SetLocalPosition({1, 2, 3});
    kept.transform().SetLocalEulerAngles({0, 45, 0});
    // With true the local values are recomputed to hold the world placement: a world scale of 1
    // under a parent scale of 2 becomes 0.5.
    kept.transform().SetParent(&parent.transform(), true);
    EXPECT_TRUE(Near(kept.transform().position(), {1, 2, 3}));
    EXPECT_LT(AngleBetween(kept.transform().rotation(), EulerToQuat({0, 45, 0})), 0.01f);
    EXPECT_TRUE(Near(kept.transform().lossyScale(), {1, 1, 1}));
    EXPECT_TRUE(Near(kept.transform().localScale(), {0.5f, 0.5f, 0.5f}));
    EXPECT_EQ(kept.transform().parent(), &parent.transform());

    GameObject& local = world.CreateGameObject("Local");
    local.transform().SetLocalPosition({1, 0, 0});
    // With false the local values stay and the object jumps: (1,0,0) is scaled to (2,0,0), turned
    // to (0,0,-2) and moved to (10,0,-2).
    local.transform().SetParent(&parent.transform(), false);
    EXPECT_TRUE(Near(local.transform().localPosition(), {1, 0, 0}));
    EXPECT_TRUE(Near(local.transform().position(), {10, 0, -2}));

    // And back to the root: the world placement again stays.
    kept.transform().SetParent(nullptr);
    EXPECT_TRUE(Near(kept.transform().localPosition(), {1, 2, 3}));
    EXPECT_TRUE(Near(kept.transform().localScale(), {1, 1, 1}));
    // An object that returns to the root goes to the end of the root list, not to its former
    // place.
    EXPECT_EQ(world.RootObjects().back(), &kept);
}

TEST_F(TransformTest, RefusesToParentToItselfOrToItsOwnChild) {
    GameObject& a = world.CreateGameObject("A");
    GameObject& b = world.CreateGameObject("B", &a.transform());
    GameObject& c = world.CreateGameObject("C", &b.transform());
    // C is a grandchild of A, so the check has to walk up the whole chain of parents and not just
    // compare the direct one; otherwise the hierarchy would become a loop.
    EXPECT_THROW(a.transform().SetParent(&c.transform()), std::invalid_argument);
    EXPECT_THROW(a.transform().SetParent(&a.transform()), std::invalid_argument);
    // A refused call must leave both ends as they were: A is still the one root and C still hangs
    // under B.
    EXPECT_EQ(a.transform().parent(), nullptr);
    EXPECT_EQ(c.transform().parent(), &b.transform());
    ASSERT_EQ(world.RootObjects().size(), 1u);
    EXPECT_EQ(world.RootObjects().front(), &a);
}

TEST_F(TransformTest, RefusesAParentFromAnotherWorld) {
    // Built on the same registry, so the world is what makes the two objects incompatible.
    World other(registry);
    GameObject& foreign = other.CreateGameObject("Foreign");
    GameObject& a = world.CreateGameObject("A");
    EXPECT_THROW(a.transform().SetParent(&foreign.transform()), std::invalid_argument);
    EXPECT_EQ(a.transform().parent(), nullptr);
}

TEST_F(TransformTest, VersionChangesWithEveryChangeOfTheWorldMatrix) {
    GameObject& parent = world.CreateGameObject("Parent");
    GameObject& child = world.CreateGameObject("Child", &parent.transform());
    Transform& t = child.transform();
    // A follower that notes the version without reading the matrix must still see each change.
    auto before = t.version();
    t.SetLocalPosition({1, 0, 0});
    EXPECT_NE(t.version(), before);
    before = t.version();
    // Second change with no matrix read in between. A version that moved only when a clean matrix
    // first became dirty would miss this one.
    t.SetLocalPosition({2, 0, 0});
    EXPECT_NE(t.version(), before);
    before = t.version();
    // The child's own values are untouched here; its version has to change because its world
    // matrix depends on the parent.
    parent.transform().SetLocalPosition({0, 1, 0});
    EXPECT_NE(t.version(), before);
    before = t.version();
    parent.transform().SetLocalEulerAngles({0, 30, 0});
    EXPECT_NE(t.version(), before);
    // After several unread changes, the first read must still give the current placement.
    EXPECT_TRUE(Near(t.position(), parent.transform().TransformPoint({2, 0, 0})));
    before = t.version();
    (void)t.position();
    EXPECT_EQ(t.version(), before);  // reading changes nothing
}

struct DirectionCase {
    const char* name;
    Vec3 euler;
    Vec3 forward, right, up;
};

void PrintTo(const DirectionCase& c, std::ostream* os) {
    *os << c.name;
}

class DirectionTest : public CoreTest, public ::testing::WithParamInterface<DirectionCase> {};

// The object has no parent, so world and local axes agree. The last two checks send a direction
// out of local space and back: +Z must come out as forward, and the world right vector must return
// to +X.
TEST_P(DirectionTest, AxesOfKnownEulerAngles) {
    const DirectionCase& c = GetParam();
    GameObject& go = world.CreateGameObject("Go");
    go.transform().SetEulerAngles(c.euler);
    EXPECT_TRUE(Near(go.transform().forward(), c.forward));
    EXPECT_TRUE(Near(go.transform().right(), c.right));
    EXPECT_TRUE(Near(go.transform().up(), c.up));
    EXPECT_TRUE(Near(go.transform().TransformDirection({0, 0, 1}), c.forward));
    EXPECT_TRUE(Near(go.transform().InverseTransformDirection(c.right), {1, 0, 0}));
}

// For PitchThenYaw, up goes from +Y to +Z by the pitch and on to +X by the yaw, while forward is
// pitched to -Y, which a yaw leaves alone. For RollThenYaw, right is rolled to +Y and stays there,
// and up goes to -X and then to +Z.
INSTANTIATE_TEST_SUITE_P(
    Angles, DirectionTest,
    ::testing::Values(DirectionCase{"Identity", {0, 0, 0}, {0, 0, 1}, {1, 0, 0}, {0, 1, 0}},
                      DirectionCase{"YawNinety", {0, 90, 0}, {1, 0, 0}, {0, 0, -1}, {0, 1, 0}},
                      DirectionCase{"YawHalfTurn", {0, 180, 0}, {0, 0, -1}, {-1, 0, 0}, {0, 1, 0}},
                      DirectionCase{"YawMinusNinety", {0, -90, 0}, {-1, 0, 0}, {0, 0, 1}, {0, 1, 0}},
                      DirectionCase{"PitchNinetyLooksDown", {90, 0, 0}, {0, -1, 0}, {1, 0, 0}, {0, 0, 1}},
                      DirectionCase{"PitchMinusNinetyLooksUp", {-90, 0, 0}, {0, 1, 0}, {1, 0, 0}, {0, 0, -1}},
                      DirectionCase{"RollNinety", {0, 0, 90}, {0, 0, 1}, {0, 1, 0}, {-1, 0, 0}},
                      // Roll first, then pitch, then yaw: forward is pitched down, then turned to +X.
                      DirectionCase{"PitchThenYaw", {90, 90, 0}, {0, -1, 0}, {0, 0, -1}, {1, 0, 0}},
                      DirectionCase{"RollThenYaw", {0, 90, 90}, {1, 0, 0}, {0, 1, 0}, {0, 0, 1}}),
    [](const ::testing::TestParamInfo<DirectionCase>& p) { return std::string(p.param.name); });

class EulerRoundTripTest : public ::testing::TestWithParam<Vec3> {};

TEST_P(EulerRoundTripTest, QuatToEulerGivesBackTheSameRotation) {
    const Vec3 euler = GetParam();
    const Quat q = EulerToQuat(euler);
    const Vec3 back = QuatToEuler(q);
    for (int i = 0; i < 3; ++i) {
        EXPECT_GE(back[i], 0.0f);
        EXPECT_LT(back[i], 360.0f);
    }
    // Compares rotations rather than angles: at a pitch of 90 or -90 yaw and roll turn about the
    // same axis, so many angle triples describe one rotation and any of them is a correct answer.
    EXPECT_LT(AngleBetween(EulerToQuat(back), q), 0.01f)
        << "angles back: (" << back.x << ", " << back.y << ", " << back.z << ")";
    // For a pitch well inside (-90, 90) the angles themselves come back, wrapped into [0, 360).
    if (std::cos(glm::radians(euler.x)) > 0.1f) {
        for (int i = 0; i < 3; ++i) {
            // fmod keeps the sign of its first argument, so one call is not enough: -30 stays -30,
            // becomes 330 after the addition, and the second fmod brings 720 + 360 style sums back
            // below 360.
            const float wrapped = std::fmod(std::fmod(euler[i], 360.0f) + 360.0f, 360.0f);
            const float diff = std::abs(back[i] - wrapped);
            // Measures around the circle: 359.999 against 0 differs by 0.001, not by 359.999.
            EXPECT_LT(std::min(diff, 360.0f - diff), 0.01f) << "axis " << i;
        }
    }
}

// The pitches crowd towards 90 and -90 from inside, where the conversion loses precision, and 270
// reaches -90 from outside the usual range. The rest cover wrapping: negative, just under 360, and
// two full turns.
INSTANTIATE_TEST_SUITE_P(Angles, EulerRoundTripTest,
                         ::testing::Values(Vec3{0, 0, 0}, Vec3{10, 20, 30}, Vec3{45, 45, 45},
                                           Vec3{-30, 200, 15}, Vec3{350, 359, 1}, Vec3{0, 720, 0},
                                           Vec3{80, 10, 170}, Vec3{-80, 300, 250}, Vec3{89, 40, 20},
                                           Vec3{89.5f, 30, 40}, Vec3{89.9f, 10, 20}, Vec3{90, 30, 0},
                                           Vec3{90, 30, 60}, Vec3{-90, 0, 45}, Vec3{270, 100, 10},
                                           Vec3{-89.7f, 120, 300}, Vec3{89.99f, 50, 70}, Vec3{-89.999f, 5, 5},
                                           Vec3{180, 0, 0}, Vec3{0, 0, 180}));

}  // namespace
}  // namespace ew::test
