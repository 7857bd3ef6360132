#pragma once
// Value types shared by the physics components and queries: force modes, per-axis constraints,
// contacts, cast hits and debug lines.
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "platform/core/Fields.h"
#include "platform/core/Math.h"

namespace ew {

class Collider;
class Rigidbody;
class GameObject;
class Transform;

// How AddForce treats its vector. Force and Acceleration act over the next physics step (Force is
// divided by the mass, Acceleration is not); Impulse and VelocityChange change the velocity at once
// when the next step begins (Impulse is divided by the mass).
enum class ForceMode { Force, Acceleration, Impulse, VelocityChange };

// Axes a body may not move along or turn about, in world axes; a bit set.
enum class RigidbodyConstraints : std::uint32_t {
    None = 0,
    FreezePositionX = 1u << 1,
    FreezePositionY = 1u << 2,
    FreezePositionZ = 1u << 3,
    FreezeRotationX = 1u << 4,
    FreezeRotationY = 1u << 5,
    FreezeRotationZ = 1u << 6,
    FreezePosition = (1u << 1) | (1u << 2) | (1u << 3),
    FreezeRotation = (1u << 4) | (1u << 5) | (1u << 6),
    FreezeAll = FreezePosition | FreezeRotation,
};

constexpr RigidbodyConstraints operator|(RigidbodyConstraints a, RigidbodyConstraints b) {
    return static_cast<RigidbodyConstraints>(static_cast<std::uint32_t>(a) | static_cast<std::uint32_t>(b));
}
constexpr RigidbodyConstraints operator&(RigidbodyConstraints a, RigidbodyConstraints b) {
    return static_cast<RigidbodyConstraints>(static_cast<std::uint32_t>(a) & static_cast<std::uint32_t>(b));
}
constexpr RigidbodyConstraints operator~(RigidbodyConstraints a) {
    return static_cast<RigidbodyConstraints>(~static_cast<std::uint32_t>(a) &
                                             static_cast<std::uint32_t>(RigidbodyConstraints::FreezeAll));
}
constexpr bool HasAny(RigidbodyConstraints set, RigidbodyConstraints flags) {
    return (static_cast<std::uint32_t>(set) & static_cast<std::uint32_t>(flags)) != 0;
}

// The names of RigidbodyConstraints in scene data, single axes first.
const std::vector<std::pair<std::string, RigidbodyConstraints>>& RigidbodyConstraintNames();

// In data: a number (the bit set) or a list of names, e.g. ["FreezePositionZ", "FreezeRotation"].
template <>
struct FieldCodec<RigidbodyConstraints> {
    static FieldError Check(const Json& v, const FieldCheckContext&);
    static void Read(const Json& v, RigidbodyConstraints& out, const FieldResolver&);
    static Json Write(const RigidbodyConstraints& v, const FieldWriter&);
};

// Whether a query reports trigger colliders.
enum class QueryTriggers { Ignore, Collide };

struct ContactPoint {
    Vec3 point{0, 0, 0};
    Vec3 normal{0, 1, 0};  // from the other collider towards the receiving one
    float separation = 0;  // negative while the colliders overlap
};

// What a collision hook receives: the other side of the pair.
struct Collision {
    Collider* collider = nullptr;        // the other collider
    Rigidbody* rigidbody = nullptr;      // the other collider's body, nullptr for a static collider
    GameObject* gameObject = nullptr;    // the other collider's object
    Transform* transform = nullptr;      // the other body's transform, else the other collider's
    Vec3 relativeVelocity{0, 0, 0};      // other body's velocity minus this one's, before the step
    std::vector<ContactPoint> contacts;  // empty in OnCollisionExit
};

struct RaycastHit {
    Vec3 point{0, 0, 0};
    Vec3 normal{0, 0, 0};
    float distance = 0;
    Collider* collider = nullptr;
    Rigidbody* rigidbody = nullptr;    // the collider's body, nullptr for a static collider
    Transform* transform = nullptr;    // the body's transform, else the collider's
    GameObject* gameObject = nullptr;  // the collider's object
};

// A line segment for a debug view of the physics world.
struct DebugLine {
    Vec3 start{0, 0, 0};
    Vec3 end{0, 0, 0};
    Color color;
};

}  // namespace ew
