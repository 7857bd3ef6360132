#pragma once
// A simulated body. Its colliders are those on its object and on descendants that have no body of
// their own. A dynamic body writes its pose back to the transform after each step; a kinematic body
// follows its transform and pushes dynamic bodies out of its way. Moving the transform of a dynamic
// body (or of a parent) moves the body there, keeping its velocity. The centre of mass is the
// object's origin. Field changes take effect at the next physics step or query.
//
// Collision detection. Discrete: contacts are found where the body is after each step, so a body
// that moves further in one step than its own size can pass through a thin wall or another body.
// Continuous: a step that would move the body further than its size is swept first, and the body
// stops where it first touches something it collides with (never a trigger), touching it in the
// next step; for small fast bodies (bullets, arrows). A body whose colliders sit off its origin is
// swept collider by collider before the step and moved on to the first hit, 2 cm into it, so that
// the step itself meets the contact. Kinematic bodies are not swept.
#include "platform/core/Component.h"
#include "platform/core/ComponentRegistry.h"
#include "platform/physics/PhysicsTypes.h"

namespace ew {

struct BodyEntry;

class Rigidbody : public Component {
public:
    enum class CollisionDetection { Discrete, Continuous };

    float mass = 1.0f;
    float drag = 0.0f;          // linear damping per second
    float angularDrag = 0.05f;  // angular damping per second
    bool useGravity = true;
    bool isKinematic = false;
    RigidbodyConstraints constraints = RigidbodyConstraints::None;
    CollisionDetection collisionDetectionMode = CollisionDetection::Discrete;

    Vec3 velocity() const;
    void SetVelocity(const Vec3& v);
    Vec3 angularVelocity() const;  // radians per second, world axes
    void SetAngularVelocity(const Vec3& w);

    // Queued for the next physics step (see ForceMode); ignored by kinematic bodies.
    void AddForce(const Vec3& force, ForceMode mode = ForceMode::Force);
    void AddForceAtPosition(const Vec3& force, const Vec3& position, ForceMode mode = ForceMode::Force);
    void AddTorque(const Vec3& torque, ForceMode mode = ForceMode::Force);

    // A sleeping body stays still until something touches it or it is woken.
    void Sleep();
    void WakeUp();
    bool IsSleeping() const;

    void OnEnable() override;
    void OnDisable() override;
    // The physics layer hands contacts to the other components of the object only: these stay empty.
    void OnCollisionEnter(const Collision&) final {}
    void OnCollisionStay(const Collision&) final {}
    void OnCollisionExit(const Collision&) final {}
    void OnTriggerEnter(Collider&) final {}
    void OnTriggerStay(Collider&) final {}
    void OnTriggerExit(Collider&) final {}

    static void DescribeFields(FieldList<Rigidbody>& f) {
        f.Field("mass", &Rigidbody::mass)
            .Field("drag", &Rigidbody::drag)
            .Field("angularDrag", &Rigidbody::angularDrag)
            .Field("useGravity", &Rigidbody::useGravity)
            .Field("isKinematic", &Rigidbody::isKinematic)
            .Field("constraints", &Rigidbody::constraints)
            .Enum(
                "collisionDetectionMode", &Rigidbody::collisionDetectionMode,
                {{"Discrete", CollisionDetection::Discrete}, {"Continuous", CollisionDetection::Continuous}});
    }

private:
    friend class PhysicsWorld;
    friend struct SoftBodyAccess;
    BodyEntry* entry_ = nullptr;
    // Kept while no simulated body exists yet, handed to it when it is built.
    Vec3 velocity_{0, 0, 0};
    Vec3 angularVelocity_{0, 0, 0};
    // Queued by AddForce and AddTorque until the next step: forces, and velocity changes at once.
    Vec3 force_{0, 0, 0}, deltaV_{0, 0, 0};
    Vec3 torque_{0, 0, 0}, angularAcceleration_{0, 0, 0}, angularImpulse_{0, 0, 0}, deltaW_{0, 0, 0};
    bool queued_ = false;  // any of them may be non-zero
    bool sleepRequested_ = false;
};

}  // namespace ew
