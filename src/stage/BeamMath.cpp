/*
 * Pure vector functions without shared state. Those that need a unit vector normalise their input
 * themselves, and lengths below kTiny count as zero, which avoids a division by almost nothing.
 */
#include "stage/BeamMath.h"

#include <cmath>

namespace ew::BeamMath {

namespace {
constexpr float kTiny = 1e-6f;
}

// Turns round the part of in that lies along the normal and keeps the rest: (1, -1, 0) on the
// normal (0, 2, 0) becomes (1, 1, 0).
Vec3 Reflect(const Vec3& in, const Vec3& normal) {
    const float length = glm::length(normal);
    if (length < kTiny) return in;
    const Vec3 n = normal / length;
    return in - 2.0f * glm::dot(n, in) * n;
}

// For example, a hit at (0, 0, 10) with direction (0, 0, 4) and offset 0.5 ends at (0, 0, 9.5).
// The offset is not limited, so one longer than the beam lands behind its start.
Vec3 EndBefore(const Vec3& hitPoint, const Vec3& direction, float offset) {
    const float length = glm::length(direction);
    if (length < kTiny) return hitPoint;
    return hitPoint - direction / length * offset;
}

// A beam 6 long with a scale of 3 gets 2 repeats.
float TextureRepeats(float length, float lengthScale) {
    return lengthScale > 0 ? length / lengthScale : 0.0f;
}

// Builds three perpendicular axes from the direction and turns them into a quaternion; the
// identity, written w first, answers a zero direction.
Quat Facing(const Vec3& direction) {
    const float length = glm::length(direction);
    if (length < kTiny) return Quat(1, 0, 0, 0);
    const Vec3 f = direction / length;
    // Straight up or down has no sideways axis from up; the world's forward stands in.
    const Vec3 up = std::abs(f.y) > 0.9999f ? kForward : kUp;
    // The order of both cross products matters: r, u and f must form a right-handed set, or the
    // matrix would be a mirror image and not a rotation.
    const Vec3 r = glm::normalize(glm::cross(up, f));
    const Vec3 u = glm::cross(f, r);
    return glm::normalize(glm::quat_cast(glm::mat3(r, u, f)));
}

}  // namespace ew::BeamMath
