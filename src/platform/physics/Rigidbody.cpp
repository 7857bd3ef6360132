/*
 * Keeps one interface for a body whether or not Bullet simulates it at the moment: with a Bullet
 * object, velocity and sleep calls act on it directly, and without one they are kept in fields.
 * Forces and torques never reach Bullet here: they are summed by mode and wait for the next
 * physics step. Enabling and disabling the component enters it in and removes it from the
 * PhysicsWorld, if the world has one.
 */
#include "platform/physics/Rigidbody.h"

#include "platform/core/GameObject.h"
#include "platform/core/World.h"
#include "platform/physics/PhysicsInternal.h"
#include "platform/physics/PhysicsWorld.h"

namespace ew {

namespace {
// Null both without an entry and for an entry that has no Bullet body yet; callers treat the two
// alike and fall back to the stored fields.
btRigidBody* BodyOf(const BodyEntry* e) {
    return e ? e->body.get() : nullptr;
}

// Per-axis factors of the constraints as they are now (the body gets them at the next sync).
btVector3 Factors(RigidbodyConstraints c, RigidbodyConstraints x, RigidbodyConstraints y,
                  RigidbodyConstraints z) {
    return {HasAny(c, x) ? 0.0f : 1.0f, HasAny(c, y) ? 0.0f : 1.0f, HasAny(c, z) ? 0.0f : 1.0f};
}
}  // namespace

Vec3 Rigidbody::velocity() const {
    const btRigidBody* b = BodyOf(entry_);
    return b ? ToVec(b->getLinearVelocity()) : velocity_;
}

void Rigidbody::SetVelocity(const Vec3& v) {
    if (btRigidBody* b = BodyOf(entry_)) {
        // A kinematic body gets its motion from its transform, so a velocity given here is
        // dropped.
        if (b->isKinematicObject()) return;
        // Bullet integrates the velocity as given: frozen axes must be cleared here.
        using C = RigidbodyConstraints;
        // With FreezePositionY set, (1, 2, 3) reaches Bullet as (1, 0, 3). The branch without a
        // body stores the vector unmasked.
        b->setLinearVelocity(
            ToBt(v) * Factors(constraints, C::FreezePositionX, C::FreezePositionY, C::FreezePositionZ));
        // Bullet does not move a sleeping body, so the new velocity would have no effect until
        // something else woke it.
        b->activate(true);
    } else {
        velocity_ = v;
    }
}

Vec3 Rigidbody::angularVelocity() const {
    const btRigidBody* b = BodyOf(entry_);
    return b ? ToVec(b->getAngularVelocity()) : angularVelocity_;
}

void Rigidbody::SetAngularVelocity(const Vec3& w) {
    if (btRigidBody* b = BodyOf(entry_)) {
        if (b->isKinematicObject()) return;
        using C = RigidbodyConstraints;
        b->setAngularVelocity(
            ToBt(w) * Factors(constraints, C::FreezeRotationX, C::FreezeRotationY, C::FreezeRotationZ));
        b->activate(true);
    } else {
        angularVelocity_ = w;
    }
}

void Rigidbody::AddForce(const Vec3& force, ForceMode mode) {
    if (isKinematic) return;
    queued_ = true;
    // A mass of zero or less counts as 1, which keeps the division for impulses finite.
    const float m = mass > 0 ? mass : 1.0f;
    // Four modes shrink to two sums: with mass 2, an Acceleration of 3 adds a force of 6, and an
    // Impulse of 3 adds a velocity change of 1.5.
    switch (mode) {
        case ForceMode::Force:
            force_ += force;
            break;
        case ForceMode::Acceleration:
            force_ += force * m;
            break;
        case ForceMode::Impulse:
            deltaV_ += force / m;
            break;
        case ForceMode::VelocityChange:
            deltaV_ += force;
            break;
    }
}

void Rigidbody::AddTorque(const Vec3& torque, ForceMode mode) {
    if (isKinematic) return;
    queued_ = true;
    // Unlike in AddForce nothing is converted: that would take the inertia rather than the mass,
    // so each mode has a sum of its own.
    switch (mode) {
        case ForceMode::Force:
            torque_ += torque;
            break;
        case ForceMode::Acceleration:
            angularAcceleration_ += torque;
            break;
        case ForceMode::Impulse:
            angularImpulse_ += torque;
            break;
        case ForceMode::VelocityChange:
            deltaW_ += torque;
            break;
    }
}

void Rigidbody::AddForceAtPosition(const Vec3& force, const Vec3& position, ForceMode mode) {
    const btRigidBody* b = BodyOf(entry_);
    const Vec3 centre = b ? ToVec(b->getCenterOfMassPosition()) : transform().position();
    AddForce(force, mode);
    // The lever arm runs from the centre of mass: force (0, 0, 1) applied 1 unit along x gives the
    // torque (0, -1, 0).
    AddTorque(glm::cross(position - centre, force), mode);
}

void Rigidbody::Sleep() {
    if (btRigidBody* b = BodyOf(entry_)) {
        if (b->isKinematicObject()) return;
        // Velocities are cleared first, or the body would resume its old motion when woken.
        b->setLinearVelocity(btVector3(0, 0, 0));
        b->setAngularVelocity(btVector3(0, 0, 0));
        b->setActivationState(ISLAND_SLEEPING);
    } else {
        sleepRequested_ = true;
    }
}

void Rigidbody::WakeUp() {
    if (btRigidBody* b = BodyOf(entry_)) {
        b->activate(true);
    } else {
        sleepRequested_ = false;
    }
}

bool Rigidbody::IsSleeping() const {
    const btRigidBody* b = BodyOf(entry_);
    return b ? !b->isActive() : sleepRequested_;
}

void Rigidbody::OnEnable() {
    if (auto* physics = world().GetSystem<PhysicsWorld>()) physics->Register(*this);
}

void Rigidbody::OnDisable() {
    if (auto* physics = world().GetSystem<PhysicsWorld>()) physics->Unregister(*this);
}

}  // namespace ew
