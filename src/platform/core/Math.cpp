#include "platform/core/Math.h"

#include <cmath>

namespace ew {

Quat EulerToQuat(const Vec3& degrees) {
    const Vec3 r = glm::radians(degrees);
    const Quat qx = glm::angleAxis(r.x, kRight);
    const Quat qy = glm::angleAxis(r.y, kUp);
    const Quat qz = glm::angleAxis(r.z, kForward);
    return qy * qx * qz;
}

namespace {
float Wrap360(float deg) {
    float w = std::fmod(deg, 360.0f);
    if (w < 0) w += 360.0f;
    // fmod can leave 360 after rounding a tiny negative value.
    return w >= 360.0f ? 0.0f : w;
}
}  // namespace

Vec3 QuatToEuler(const Quat& qIn) {
    // In double: near a pitch of +-90 degrees the angles come from tiny entries of the matrix.
    const glm::dquat q = glm::normalize(glm::dquat(qIn));
    // Rotation matrix of q = Ry * Rx * Rz; read the angles back from its entries.
    const glm::dmat3 m = glm::mat3_cast(q);
    // glm is column-major: m[col][row].
    const double sinX = -m[2][1];
    // |cos x| from the rest of that row; asin alone loses most of its precision near +-90 degrees.
    const double cosX = std::sqrt(m[0][1] * m[0][1] + m[1][1] * m[1][1]);
    const double x = std::atan2(sinX, cosX);
    double y, z;
    if (cosX > 1e-9) {
        y = std::atan2(m[2][0], m[2][2]);
        z = std::atan2(m[0][1], m[1][1]);
    } else {
        // Gimbal lock: put all of the remaining turn into y.
        y = std::atan2(-m[0][2], m[0][0]);
        z = 0;
    }
    return {Wrap360(static_cast<float>(glm::degrees(x))), Wrap360(static_cast<float>(glm::degrees(y))),
            Wrap360(static_cast<float>(glm::degrees(z)))};
}

}  // namespace ew
