// The rope cutter's segment test, and its cut of a rope seen through a camera: what a screen
// segment tears, and that tears found in one cut cost one rebuild.
#include <gtest/gtest.h>

#include <string>

#include "classic/GameManager.h"
#include "platform/core/ClassWide.h"
#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"
#include "platform/core/World.h"
#include "platform/input/Input.h"
#include "platform/physics/PhysicsComponents.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/render/Camera.h"
#include "platform/render/RenderComponents.h"
#include "platform/rope/RopeComponents.h"
#include "stage/RopeCut.h"
#include "stage/RopeStageComponents.h"

namespace ew {
namespace {

struct IntersectionCase {
    std::string name;
    Vec2 a, b, c, d;
    bool hit;
    float r, s;  // checked when the lines cross at one point (r is not -1)
};

class Intersection : public ::testing::TestWithParam<IntersectionCase> {};

TEST_P(Intersection, FindsWhereTheSegmentsMeet) {
    const IntersectionCase& c = GetParam();
    const RopeCut::Intersection got = RopeCut::SegmentSegmentIntersection(c.a, c.b, c.c, c.d);
    EXPECT_EQ(got.hit, c.hit);
    EXPECT_NEAR(got.r, c.r, 1e-6f);
    EXPECT_NEAR(got.s, c.s, 1e-6f);
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(Cases, Intersection, ::testing::Values(
    IntersectionCase{"Crossing",           {0, 0}, {4, 4}, {0, 4}, {4, 0}, true,  0.5f,  0.5f},
    IntersectionCase{"CrossingOffCentre",  {0, 0}, {4, 0}, {1, -1}, {1, 3}, true, 0.25f, 0.25f},
    IntersectionCase{"EndOfBOnCD",         {0, 0}, {2, 0}, {2, -1}, {2, 1}, true, 1.0f,  0.5f},
    IntersectionCase{"EndOfCDOnAB",        {0, 0}, {2, 0}, {1, 0}, {1, 2},  true, 0.5f,  0.0f},
    IntersectionCase{"LinesCrossPastB",    {0, 0}, {1, 0}, {2, -1}, {2, 1}, false, 2.0f, 0.5f},
    IntersectionCase{"LinesCrossBeforeC",  {0, 0}, {4, 0}, {1, 1}, {1, 3},  false, 0.25f, -0.5f},
    // A on the line C–D: no intersection by the test's rule, although the segments touch there.
    IntersectionCase{"StartOfABOnCD",      {1, 0}, {1, 2}, {0, 0}, {2, 0},  false, -1.0f, -1.0f},
    IntersectionCase{"Parallel",           {0, 0}, {2, 0}, {0, 1}, {2, 1},  false, -1.0f, -1.0f},
    IntersectionCase{"Collinear",          {0, 0}, {2, 0}, {1, 0}, {3, 0},  false, -1.0f, -1.0f},
    IntersectionCase{"PointSegment",       {1, 1}, {1, 1}, {0, 0}, {2, 2},  false, -1.0f, -1.0f}),
    [](const auto& p) { return p.param.name; });
// clang-format on

// A camera at z = -10 looking along +z at a slack rope whose two arms hang from (-0.5, 1) and
// (0.5, 1) to (0, -1): a screen row crosses both arms above y = -1.
class ScreenCut : public ::testing::Test {
protected:
    ScreenCut() {
        RegisterPhysicsComponents(registry);
        RegisterRenderComponents(registry);
        RegisterRopeStageComponents(registry);
        ResetClassWideFields();
        GameObject& camera = world.CreateGameObject("Camera");
        camera.tag = Camera::kMainCameraTag;
        camera.transform().SetPosition({0, 0, -10});
        camera.AddComponent<Camera>();
        GameObject& go = world.CreateGameObject("Rope");
        rope = &go.AddComponent<Rope>();
        rope->points.points = {{-0.5f, 1, 0}, {0, -1, 0}, {0.5f, 1, 0}};
        rope->segments.value = 8;
        cut = &go.AddComponent<RopeCut>();
        go.SetActive(false);
        go.SetActive(true);
        world.Frame(1.0f / 60);  // starts the cutter: its camera and rope
    }
    ~ScreenCut() override { ResetClassWideFields(); }

    Vec2 Screen(const Vec3& at) const {
        const Vec3 p = cut->cam->WorldToScreenPoint(at);
        return {p.x, p.y};
    }

    ComponentRegistry registry;
    World world{registry};
    Input& input = world.AddSystem<Input>();
    PhysicsWorld& physics = world.AddSystem<PhysicsWorld>(world);
    Rope* rope = nullptr;
    RopeCut* cut = nullptr;
};

TEST_F(ScreenCut, ARowAcrossBothArmsTearsTwoAndRebuildsOnce) {
    ASSERT_TRUE(cut->cam && cut->rope);
    const Vec2 left = Screen({-1, 0, 0}), right = Screen({1, 0, 0});
    EXPECT_EQ(cut->ScreenSpaceCut(left, right), 2);
    EXPECT_EQ(rope->RebuildCount(), 1);
    EXPECT_EQ(rope->IntactSegmentCount(), 6);
    // Each arm of four segments is torn at its segment that spans y = 0: the second and the seventh.
    EXPECT_TRUE(rope->IsTorn(1));
    EXPECT_TRUE(rope->IsTorn(6));
}

TEST_F(ScreenCut, ACutThatMissesChangesNothing) {
    EXPECT_EQ(cut->ScreenSpaceCut(Screen({-1, 1.5f, 0}), Screen({1, 1.5f, 0})), 0) << "above the hooks";
    EXPECT_EQ(cut->ScreenSpaceCut(Screen({0.1f, 0, 0}), Screen({0.2f, 0, 0})), 0) << "between the arms";
    EXPECT_EQ(rope->RebuildCount(), 0);
    EXPECT_EQ(rope->IntactSegmentCount(), 8);
}

TEST_F(ScreenCut, ASecondCutTearsOnlyWhatIsLeft) {
    cut->ScreenSpaceCut(Screen({-1, 0, 0}), Screen({0, 0, 0}));
    EXPECT_EQ(cut->ScreenSpaceCut(Screen({-1, 0, 0}), Screen({1, 0, 0})), 1) << "the right arm";
    EXPECT_EQ(rope->RebuildCount(), 2);
}

// Presses and releases through Input, by mouse and by finger, in the state each is made in. The
// row through the arms at y = 0 lies 21 px either side of the screen's centre (270 of 540); a tap
// cuts 27 px either side of the pointer.
struct GestureCase {
    std::string name;
    PointerSource source;
    GameManager::State pressState, releaseState;
    float pressX, releaseX;
    int tornSegments;
};

class Gesture : public ScreenCut, public ::testing::WithParamInterface<GestureCase> {
protected:
    void Send(InputEvent::Kind kind, float x, GameManager::State state) {
        const float y = Screen({0, 0, 0}).y;
        const GestureCase& c = GetParam();
        input.Queue(c.source == PointerSource::Mouse ? InputEvent::Mouse(kind, {x, y})
                                                     : InputEvent::Finger(kind, 3, {x, y}));
        GameManager::state = state;
        world.Frame(1.0f / 60);
    }
};

TEST_P(Gesture, CutsOnlyWhatWasPressedOrSweptInPlay) {
    const GestureCase& c = GetParam();
    Send(InputEvent::Kind::PointerDown, c.pressX, c.pressState);
    if (c.releaseX != c.pressX) Send(InputEvent::Kind::PointerMove, c.releaseX, c.releaseState);
    Send(InputEvent::Kind::PointerUp, c.releaseX, c.releaseState);
    EXPECT_EQ(rope->IntactSegmentCount(), 8 - c.tornSegments);
    EXPECT_EQ(rope->RebuildCount(), c.tornSegments > 0 ? 1 : 0);
}

using S = GameManager::State;
// clang-format off
INSTANTIATE_TEST_SUITE_P(Cases, Gesture, ::testing::Values(
    GestureCase{"MouseTapInPlay",          PointerSource::Mouse, S::Play,      S::Play, 270, 270, 2},
    GestureCase{"FingerTapInPlay",         PointerSource::Touch, S::Play,      S::Play, 270, 270, 2},
    GestureCase{"TapBesideTheArms",        PointerSource::Mouse, S::Play,      S::Play, 170, 170, 0},
    GestureCase{"TapInReady",              PointerSource::Touch, S::Ready,     S::Ready, 270, 270, 0},
    GestureCase{"TapAfterTheClear",        PointerSource::Mouse, S::GameClear, S::GameClear, 270, 270, 0},
    GestureCase{"TapInGameOver",           PointerSource::Touch, S::GameOver,  S::GameOver, 270, 270, 0},
    GestureCase{"MouseSwipeAcross",        PointerSource::Mouse, S::Play,      S::Play, 170, 370, 2},
    GestureCase{"FingerSwipeAcross",       PointerSource::Touch, S::Play,      S::Play, 370, 170, 2},
    GestureCase{"SwipeToOneArm",           PointerSource::Mouse, S::Play,      S::Play, 170, 260, 1},
    // The press that starts play (made in Ready) is no swipe when it lifts in Play.
    GestureCase{"SwipeStartedInReady",     PointerSource::Touch, S::Ready,     S::Play, 170, 370, 0},
    GestureCase{"SwipeEndingAfterPlay",    PointerSource::Mouse, S::Play,      S::GameOver, 170, 370, 0}),
    [](const auto& p) { return p.param.name; });
// clang-format on

}  // namespace
}  // namespace ew
