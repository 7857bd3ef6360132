#pragma once
// The 3D physics of a World (Bullet underneath). Each fixed step, in this order: moved transforms
// and changed components are synced to the bodies, the simulation advances by exactly the fixed
// step (one substep), dynamic bodies write their poses back to their transforms, and contacts are
// delivered.
//
// Contacts. After each step every collider pair that touches (collision) or overlaps (trigger)
// reports Enter on its first step, Stay on each further step and Exit on the step after it stops,
// to every enabled component on both colliders' objects and, for a compound body, on the body's
// object too. Pairs are delivered in the order in which their colliders were registered; within a
// pair the earlier collider's side first. A collision needs a dynamic body on one side; a trigger
// needs a body (kinematic or not) on one side, or its `meetsStatic` flag set (then it meets the
// static colliders of other objects too). A call is skipped when either object has been destroyed or
// deactivated, also by an earlier call of the same delivery. A collider that is disabled or destroyed, or
// whose object is, leaves its pairs at once: the other side of each of its trigger pairs hears OnTriggerExit
// then (not when the World itself goes), its own side nothing, and its collision pairs end without
// Exit; enabled again it enters them anew.
//
// Layers. An object's layer is its collision group; a compound body collides by the layer of the
// body's object. Layer pairs collide unless IgnoreLayerCollision says otherwise.
//
// Queries see the state after syncing moved transforms. Raycasts ignore colliders that contain
// their origin; sphere and box casts ignore colliders that the shape overlaps at its start. Trigger
// colliders are skipped unless the query asks for them. An infinite distance is capped at
// kMaxQueryDistance.
//
// Soft bodies. The simulation also steps soft bodies (the ropes of src/platform/rope), which engine
// modules add through SoftBodies.h; queries and contact reports never see them.
#include <limits>
#include <memory>
#include <optional>
#include <vector>

#include "platform/core/EngineSystem.h"
#include "platform/core/Fields.h"
#include "platform/core/Math.h"
#include "platform/physics/PhysicsTypes.h"

namespace ew {

class World;
class Collider;
class Rigidbody;

class PhysicsWorld : public EngineSystem {
public:
    static constexpr float kMaxQueryDistance = 10000.0f;
    static constexpr float kInfinity = std::numeric_limits<float>::infinity();
    static constexpr LayerMask kAllLayers{0xFFFFFFFFu};
    // Default mask of queries: every layer but "Ignore Raycast" (layer 2).
    static constexpr LayerMask kDefaultRaycastLayers{0xFFFFFFFFu & ~(1u << 2)};

    // Colliders and bodies already enabled in the world are picked up here.
    explicit PhysicsWorld(World& world);
    PhysicsWorld(const PhysicsWorld&) = delete;
    PhysicsWorld& operator=(const PhysicsWorld&) = delete;
    ~PhysicsWorld() override;

    Vec3 gravity() const;
    void SetGravity(const Vec3& g);

    // Layer collision table (all pairs collide by default).
    void IgnoreLayerCollision(int layerA, int layerB, bool ignore = true);
    bool GetIgnoreLayerCollision(int layerA, int layerB) const;

    // --- queries ---------------------------------------------------------------------------
    std::optional<RaycastHit> Raycast(const Vec3& origin, const Vec3& direction,
                                      float maxDistance = kInfinity, LayerMask mask = kDefaultRaycastLayers,
                                      QueryTriggers triggers = QueryTriggers::Ignore);
    // Every hit along the ray (one per collider), nearest first.
    std::vector<RaycastHit> RaycastAll(const Vec3& origin, const Vec3& direction,
                                       float maxDistance = kInfinity, LayerMask mask = kDefaultRaycastLayers,
                                       QueryTriggers triggers = QueryTriggers::Ignore);
    std::optional<RaycastHit> Linecast(const Vec3& start, const Vec3& end,
                                       LayerMask mask = kDefaultRaycastLayers,
                                       QueryTriggers triggers = QueryTriggers::Ignore);
    std::optional<RaycastHit> SphereCast(const Vec3& origin, float radius, const Vec3& direction,
                                         float maxDistance = kInfinity,
                                         LayerMask mask = kDefaultRaycastLayers,
                                         QueryTriggers triggers = QueryTriggers::Ignore);
    std::optional<RaycastHit> BoxCast(const Vec3& center, const Vec3& halfExtents, const Vec3& direction,
                                      const Quat& orientation = Quat(1, 0, 0, 0),
                                      float maxDistance = kInfinity, LayerMask mask = kDefaultRaycastLayers,
                                      QueryTriggers triggers = QueryTriggers::Ignore);
    // Colliders that overlap the shape, in registration order.
    std::vector<Collider*> OverlapSphere(const Vec3& center, float radius, LayerMask mask = kAllLayers,
                                         QueryTriggers triggers = QueryTriggers::Ignore);
    std::vector<Collider*> OverlapBox(const Vec3& center, const Vec3& halfExtents,
                                      const Quat& orientation = Quat(1, 0, 0, 0), LayerMask mask = kAllLayers,
                                      QueryTriggers triggers = QueryTriggers::Ignore);

    // Applies moved transforms and changed fields to the simulation now (steps and queries do it
    // themselves).
    void SyncTransforms();

    // Outlines of every collider and the casts made since the frame began.
    std::vector<DebugLine> DebugLines();

    // --- EngineSystem ----------------------------------------------------------------------
    void BeginFrame(World&) override;
    void FixedStep(World&, float dt) override;
    void OnComponentRemoved(Component& component) override;

    // Called by the components when they are enabled or disabled.
    void Register(Collider& collider);
    void Unregister(Collider& collider);
    void Register(Rigidbody& body);
    void Unregister(Rigidbody& body);

private:
    friend struct SoftBodyAccess;
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

}  // namespace ew
