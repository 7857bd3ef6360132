// Projection between world and screen: known poses, the handedness of the screen, round trips.
#include <gtest/gtest.h>

#include "RenderTestWorld.h"
#include "platform/render/CameraMath.h"
#include "platform/render/ObjectLocator.h"
#include "support/MathAsserts.h"

namespace ew::test {
namespace {

// Angles are in degrees, and fov is the vertical angle of view.
struct Pose {
    const char* name;
    Vec3 position;
    Vec3 euler;
    float fov;
};

// The first pose has no rotation, so its results can be worked out by hand. The last turns about
// all three axes, which would expose a wrong rotation order.
const Pose kPoses[] = {
    {"at the origin", {0, 0, 0}, {0, 0, 0}, 60},
    {"raised and pitched down", {0, 3, -8}, {14, 0, 0}, 55},
    {"turned to +X", {1, 2, 3}, {0, 90, 0}, 60},
    {"rolled and turned", {-4, 1, 2}, {10, -35, 20}, 40},
};

// Fields not set here, such as nearClip, keep their defaults. With the default screen the centre
// is (270, 480), which the tests below use as a literal.
CameraProjection Projection(const Pose& p, Vec2 screen = {540, 960}) {
    CameraProjection c;
    c.position = p.position;
    c.rotation = EulerToQuat(p.euler);
    c.fieldOfView = p.fov;
    c.screenSize = screen;
    return c;
}

TEST(CameraProjection, PointsAlongTheForwardAxisLandAtTheCentreAtTheirDistance) {
    for (const Pose& pose : kPoses) {
        SCOPED_TRACE(pose.name);
        const CameraProjection c = Projection(pose);
        const Vec3 ahead = c.position + c.rotation * kForward * 7.0f;
        // The third component is the distance along the view axis in world units, 7 here, and not
        // a normalised depth value.
        ExpectNear(c.WorldToScreenPoint(ahead), {270, 480, 7}, 1e-3f);
    }
}

TEST(CameraProjection, ScreenIsRightwardsAndUpwardsFromTheBottomLeft) {
    const CameraProjection c = Projection(kPoses[0]);
    const Vec3 right = c.WorldToScreenPoint({1, 0, 10});
    const Vec3 up = c.WorldToScreenPoint({0, 1, 10});
    EXPECT_GT(right.x, 270);
    EXPECT_NEAR(right.y, 480, 1e-3);
    EXPECT_GT(up.y, 480);
    EXPECT_NEAR(up.x, 270, 1e-3);
    // The top edge of the view at distance d is d * tan(fov / 2) above the axis.
    const float top = 10 * std::tan(glm::radians(30.0f));
    // With a 60 degree view, half the angle is 30, so at distance 10 the top edge lies about 5.77
    // above the axis and has to land on the last row, 960.
    EXPECT_NEAR(c.WorldToScreenPoint({0, top, 10}).y, 960, 1e-2);
}

TEST(CameraProjection, BehindTheCameraHasNegativeDepth) {
    // Only the sign of z tells such a point from a visible one, so a caller has to test z before
    // using x and y.
    EXPECT_LT(Projection(kPoses[0]).WorldToScreenPoint({0, 0, -5}).z, 0);
}

TEST(CameraProjection, RaysThroughScreenPointsProjectBackToThem) {
    const Vec2 points[] = {{270, 480}, {0, 0}, {540, 960}, {100, 800}, {500, 30}};
    for (const Pose& pose : kPoses) {
        for (Vec2 screen : {Vec2(540, 960), Vec2(1080, 1920)}) {
            const CameraProjection c = Projection(pose, screen);
            for (Vec2 p : points) {
                // Both screens have the same shape, so one factor serves both axes. On the larger
                // screen it is 2, and (100, 800) becomes (200, 1600).
                const Vec2 scaled = p * (screen.x / 540.0f);
                SCOPED_TRACE(std::string(pose.name) + " at (" + std::to_string(scaled.x) + ", " +
                             std::to_string(scaled.y) + ")");
                const Ray ray = c.ScreenPointToRay(scaled);
                // A direction of unit length makes GetPoint's argument a distance in world units.
                EXPECT_NEAR(glm::length(ray.direction), 1, 1e-5);
                // The ray starts on the near plane and leads away from the camera.
                EXPECT_NEAR(glm::dot(ray.origin - c.position, c.rotation * kForward), c.nearClip, 1e-3);
                // Distance 0 is the ray's origin on the near plane, so it checks that even the
                // nearest point projects back with positive depth.
                for (float distance : {0.0f, 2.0f, 25.0f}) {
                    const Vec3 back = c.WorldToScreenPoint(ray.GetPoint(distance));
                    EXPECT_NEAR(back.x, scaled.x, 2e-2);
                    EXPECT_NEAR(back.y, scaled.y, 2e-2);
                    EXPECT_GT(back.z, 0);
                }
            }
        }
    }
}

TEST(CameraProjection, TheCentreRayIsTheForwardAxis) {
    for (const Pose& pose : kPoses) {
        SCOPED_TRACE(pose.name);
        const CameraProjection c = Projection(pose);
        ExpectNear(c.ScreenPointToRay({270, 480}).direction, c.rotation * kForward, 1e-5f);
    }
}

using CameraComponent = RenderTestWorld;

TEST_F(CameraComponent, UsesTheRendererScreenSize) {
    Camera& camera = CameraAt({0, 0, 0});
    renderer->SetScreenSize({1080, 1920}, {2160, 3840});
    // The expected centre is half of the first size passed to SetScreenSize; half of the second
    // would give (1080, 1920).
    ExpectNear(camera.WorldToScreenPoint({0, 0, 5}), {540, 960, 5}, 1e-3f);
}

// The untagged camera is made first, so the tagged one wins by its tag and not by age. The later
// steps take cameras away in two ways, a disabled component and an inactive object, and Main
// returns null once none is left.
TEST_F(CameraComponent, MainPrefersTheTaggedCameraAndSkipsDisabledOnes) {
    GameObject& plain = world->CreateGameObject("Plain");
    Camera& untagged = plain.AddComponent<Camera>();
    EXPECT_EQ(Camera::Main(*world), &untagged);
    Camera& tagged = CameraAt({0, 0, 0});
    EXPECT_EQ(Camera::Main(*world), &tagged);
    tagged.SetEnabled(false);
    EXPECT_EQ(Camera::Main(*world), &untagged);
    untagged.gameObject().SetActive(false);
    EXPECT_EQ(Camera::Main(*world), nullptr);
}

TEST_F(CameraComponent, LocatorGivesTopLeftPixelsOrSaysWhyNot) {
    // Neither the object nor a camera exists yet, and the error names the object, so that check
    // comes first.
    EXPECT_NE(LocateObjectOnScreen(*world, "Target", {1080, 1920}).error.find("no active object"),
              std::string::npos);
    GameObject& target = world->CreateGameObject("Target");
    EXPECT_NE(LocateObjectOnScreen(*world, "Target", {1080, 1920}).error.find("no active camera"),
              std::string::npos);
    CameraAt({0, 0, 0});
    // The target is about 2.89 up at distance 10, half of the 5.77 to the top edge. That is 1440
    // pixels from the bottom of a 1920 pixel screen, or 480 from the top.
    target.transform().SetPosition({0, 10 * std::tan(glm::radians(30.0f)) * 0.5f, 10});  // halfway to the top
    const ObjectScreenPoint at = LocateObjectOnScreen(*world, "Target", {1080, 1920});
    // The point is empty whenever an error is given, so it is asserted before it is dereferenced.
    ASSERT_TRUE(at.point) << at.error;
    EXPECT_NEAR(at.point->x, 540, 1e-2);
    EXPECT_NEAR(at.point->y, 480, 1e-2);  // y down from the top
    target.transform().SetPosition({0, 0, -3});
    EXPECT_NE(LocateObjectOnScreen(*world, "Target", {1080, 1920}).error.find("behind"), std::string::npos);
    // At depth 3 the view reaches only about 0.97 to each side, so x = 50 is in front of the
    // camera but far outside the picture.
    target.transform().SetPosition({50, 0, 3});
    EXPECT_NE(LocateObjectOnScreen(*world, "Target", {1080, 1920}).error.find("off the screen"),
              std::string::npos);
}

}  // namespace
}  // namespace ew::test
