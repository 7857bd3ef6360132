/*
 * Converts between world and screen points through the view and projection matrices, which are
 * rebuilt on each call.
 */
#include "platform/render/CameraMath.h"

#include <glm/gtc/matrix_transform.hpp>

namespace ew {

Mat4 CameraProjection::ViewMatrix() const {
    const Mat4 world = glm::translate(Mat4(1.0f), position) * glm::mat4_cast(rotation);
    return glm::inverse(world);
}

Mat4 CameraProjection::ProjectionMatrix() const {
    return glm::perspectiveLH_NO(glm::radians(fieldOfView), Aspect(), nearClip, farClip);
}

Vec3 CameraProjection::WorldToScreenPoint(const Vec3& world) const {
    const Vec4 view = ViewMatrix() * Vec4(world, 1);
    const Vec4 clip = ProjectionMatrix() * view;
    // The point lies in the camera's own plane and has no projection; the screen's centre avoids a
    // division by zero.
    if (clip.w == 0) return {screenSize * 0.5f, view.z};
    const Vec2 ndc = Vec2(clip) / clip.w;
    return {(ndc.x + 1) * 0.5f * screenSize.x, (ndc.y + 1) * 0.5f * screenSize.y, view.z};
}

Ray CameraProjection::ScreenPointToRay(const Vec2& screen) const {
    // On 540 x 960, the pixel (270, 960) becomes (0, 1).
    const Vec2 ndc{screen.x / screenSize.x * 2 - 1, screen.y / screenSize.y * 2 - 1};
    const Mat4 inverse = glm::inverse(ViewProjection());
    Vec4 nearPoint = inverse * Vec4(ndc, -1, 1);
    Vec4 farPoint = inverse * Vec4(ndc, 1, 1);
    // The inverse yields homogeneous points, so w must be divided out before they are subtracted.
    nearPoint /= nearPoint.w;
    farPoint /= farPoint.w;
    return {Vec3(nearPoint), glm::normalize(Vec3(farPoint - nearPoint))};
}

}  // namespace ew
