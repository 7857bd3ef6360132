#pragma once
// Bookkeeping shared by the physics sources; not part of the module's interface.
#include <btBulletCollisionCommon.h>
#include <btBulletDynamicsCommon.h>

#include <cstdint>
#include <memory>
#include <vector>

#include "platform/core/Math.h"
#include "platform/physics/Collider.h"
#include "platform/physics/PhysicsTypes.h"

namespace ew {

struct BodyEntry;

inline btVector3 ToBt(const Vec3& v) {
    return {v.x, v.y, v.z};
}
inline btQuaternion ToBt(const Quat& q) {
    return {q.x, q.y, q.z, q.w};
}
inline Vec3 ToVec(const btVector3& v) {
    return {v.x(), v.y(), v.z()};
}
inline Quat ToQuat(const btQuaternion& q) {
    return Quat(q.w(), q.x(), q.y(), q.z());
}

// A built Bullet shape and the mesh data it points into.
struct BuiltShape {
    std::unique_ptr<btCollisionShape> shape;
    std::unique_ptr<btTriangleIndexVertexArray> mesh;
    std::vector<btScalar> vertices;
    std::vector<int> indices;
    bool concave = false;
};

// What a Bullet collision object stands for (its user index; the user pointer is the entry).
enum class ObjectKind { Body = 1, Collider = 2 };

struct ColliderEntry {
    Collider* collider = nullptr;
    std::uint64_t serial = 0;   // registration order: sorts pairs and query results
    BodyEntry* body = nullptr;  // the attached Rigidbody's entry, nullptr when static
    BuiltShape shape;
    bool built = false;
    ShapeParams params;
    Vec3 scale{1, 1, 1};
    bool allowConcave = true;
    bool trigger = false;
    bool meetsStatic = false;  // a trigger that pairs with static colliders too
    Vec3 center{0, 0, 0};
    int layer = 0;
    unsigned long long seenVersion = ~0ull;
    bool needsResolve = true;
    bool placementDirty = true;
    BodyEntry* compoundOwner = nullptr;         // the body whose compound holds the shape
    std::unique_ptr<btCollisionObject> object;  // own object: static, trigger or concave colliders
};

struct BodyEntry {
    Rigidbody* rigidbody = nullptr;
    std::uint64_t serial = 0;
    std::unique_ptr<btRigidBody> body;
    std::unique_ptr<btCompoundShape> compound;
    btEmptyShape empty;
    std::vector<ColliderEntry*> colliders;  // attached colliders, by serial
    std::vector<ColliderEntry*> children;   // those in the compound, by child index
    bool direct = false;                    // the one child's shape is the body's shape, no compound
    bool dirty = true;                      // compound or kind must be rebuilt
    bool childPosesDirty = false;
    unsigned long long seenVersion = ~0ull;
    int layer = 0;
    // Field values the body was last built or updated with.
    float mass = 0, drag = -1, angularDrag = -1;
    bool kinematic = false, useGravity = true;
    RigidbodyConstraints constraints = RigidbodyConstraints::None;
    bool continuous = false;
    Vec3 preStepVelocity{0, 0, 0};
};

// Margin for convex shapes: Bullet's default, but never more than a fifth of the smallest extent.
btScalar ShapeMargin(btScalar smallestHalfExtent);

}  // namespace ew
