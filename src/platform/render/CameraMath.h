#pragma once
// The projection of a perspective camera that looks along its local +Z with +Y up (a left-handed
// space: +X right). Screen points are pixels with the origin at the bottom-left and y up, the
// units of Input's positions; a screen point's z is the distance in front of the camera along its
// forward axis (negative behind it).
#include "platform/core/Math.h"
#include "platform/render/Ray.h"

namespace ew {

struct CameraProjection {
    Vec3 position{0, 0, 0};
    Quat rotation{1, 0, 0, 0};
    float fieldOfView = 60;  // vertical, degrees
    float nearClip = 0.3f;
    float farClip = 1000;
    Vec2 screenSize{540, 960};

    float Aspect() const { return screenSize.y > 0 ? screenSize.x / screenSize.y : 1.0f; }
    // World to camera space (scale of the camera's object ignored).
    Mat4 ViewMatrix() const;
    // Camera space to clip space, depth -1 at nearClip and +1 at farClip.
    Mat4 ProjectionMatrix() const;
    Mat4 ViewProjection() const { return ProjectionMatrix() * ViewMatrix(); }

    Vec3 WorldToScreenPoint(const Vec3& world) const;
    // Starts on the near plane.
    Ray ScreenPointToRay(const Vec2& screen) const;
};

}  // namespace ew
