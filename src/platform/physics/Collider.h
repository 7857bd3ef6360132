#pragma once
// Base of the collider components. A collider joins the nearest enabled Rigidbody on its object or
// its ancestors (several colliders make one compound body); without one it is a static collider
// that follows its transform. Shapes are scaled by the transform's lossyScale. Changes of the
// public fields take effect at the next physics step or query.
#include <array>
#include <cstdint>

#include "platform/core/Component.h"
#include "platform/core/Math.h"

namespace ew {

class PhysicsWorld;
class Rigidbody;
struct ColliderEntry;
struct BuiltShape;

// What a collider's shape depends on, compared between steps to see whether it must be rebuilt.
struct ShapeParams {
    int kind = 0;
    std::array<float, 6> values{};
    std::uint64_t revision = 0;
    friend bool operator==(const ShapeParams&, const ShapeParams&) = default;
};

class Collider : public Component {
public:
    // Trigger colliders report overlaps (OnTrigger*) and never push anything.
    bool isTrigger = false;
    // A trigger that also reports static colliders (no body on either side), such as a volume of
    // a static block that meets its static neighbours. Off by default: most static volumes wait
    // for moving bodies, and each flagged one is paired with every static collider it overlaps.
    bool meetsStatic = false;
    // Offset of the shape in the object's local space.
    Vec3 center{0, 0, 0};

    // The body this collider is part of, nullptr for a static collider (as of the last sync).
    Rigidbody* attachedRigidbody() const;

    void OnEnable() override;
    void OnDisable() override;
    // The physics layer hands contacts to the other components of the object only: these stay empty.
    void OnCollisionEnter(const Collision&) final {}
    void OnCollisionStay(const Collision&) final {}
    void OnCollisionExit(const Collision&) final {}
    void OnTriggerEnter(Collider&) final {}
    void OnTriggerStay(Collider&) final {}
    void OnTriggerExit(Collider&) final {}

protected:
    virtual ShapeParams Params() const = 0;
    // Builds the shape at the given world scale; concave shapes only when allowConcave.
    virtual void BuildShape(const Vec3& scale, bool allowConcave, BuiltShape& out) const = 0;

private:
    friend class PhysicsWorld;
    ColliderEntry* entry_ = nullptr;
};

}  // namespace ew
