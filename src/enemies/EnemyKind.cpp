/*
 * Common behaviour for enemy kinds: death, ragdoll replacement, ground and sight probes, and small
 * animator and body helpers. A collision or trigger goes through DiesBy to Die, which sets _isDie
 * and calls OnDied. The enemy object itself is replaced only when ReplaceByRagdoll is called
 * afterwards. Awake gathers the components and Start the parent and ragdoll, so the later steps
 * rely on both having run.
 */
#include "enemies/EnemyKind.h"

#include <algorithm>

#include "platform/anim/Animator.h"
#include "platform/core/GameObject.h"
#include "platform/core/World.h"
#include "platform/physics/Collider.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/Rigidbody.h"

namespace ew {

void EnemyKind::Awake() {
    _animator = gameObject().GetComponent<Animator>();
    _rbody = gameObject().GetComponent<Rigidbody>();
}

void EnemyKind::Start() {
    if (Transform* parent = transform().parent()) _parent = &parent->gameObject();
    ragdoll_.Take(world(), enemyRagdoll);
}

// This default treats collisions and triggers alike and lets only traps kill.
bool EnemyKind::DiesBy(std::string_view tag, ContactKind) const {
    return EnemyBase::EnemyDie(tag);
}

void EnemyKind::Die() {
    if (_isDie) return;
    // Set before OnDied, so a further Die call from inside it returns at once and OnDied runs a
    // single time.
    _isDie = true;
    OnDied();
}

void EnemyKind::OnCollisionEnter(const Collision& collision) {
    if (!_isDie && DiesBy(collision.gameObject->tag, ContactKind::Collision)) Die();
}

void EnemyKind::OnTriggerEnter(Collider& other) {
    if (!_isDie && DiesBy(other.gameObject().tag, ContactKind::Trigger)) Die();
}

bool EnemyKind::OnAnimationEvent(const std::string& function, const AnimationEventArg&) {
    if (function != "PlayWalkStepSE") return false;
    PlayWalkStepSE();
    return true;
}

PhysicsWorld* EnemyKind::Physics() {
    return world().GetSystem<PhysicsWorld>();
}

void EnemyKind::AddExtraGravity() {
    if (Rigidbody* body = _rbody.Get())
        body->AddForce({0, -EnemyBase::_addGravity.value(), 0}, ForceMode::Acceleration);
}

bool EnemyKind::Grounded() {
    PhysicsWorld* physics = Physics();
    // The probe starts 1 above the enemy's position and reaches 1.4 down, so ground counts up to
    // 0.4 below that position.
    return physics && EnemyBase::OnGrounded(*physics, transform().position() + Vec3(0, 1, 0), stageLayer);
}

void EnemyKind::Face(float yawDegrees) {
    _angle = EulerToQuat({0, yawDegrees, 0});
    transform().SetRotation(_angle);
}

// Returns false while the enemy lives and true from death on, so it can be called repeatedly.
bool EnemyKind::ReplaceByRagdoll(const Quat& rotation) {
    if (!_isDie) return false;
    if (ragdollPlaced_) return true;
    // Set before the ragdoll is placed, so repeated calls while it still loads don't start a
    // second sequence.
    ragdollPlaced_ = true;
    // Only for an enemy placed without its stage that dies before its ragdoll has arrived: it
    // stays where it is until then.
    if (!enemyRagdoll.empty() && !ragdoll_.Get())
        StartSequence(RagdollWhenLoaded(transform().position(), rotation));
    else
        RagdollCreate(gameObject(), ragdoll_.Get(), transform().position(), ParentTransform(), rotation);
    return true;
}

Task EnemyKind::RagdollWhenLoaded(Vec3 pos, Quat rotation) {
    // The enemy is destroyed only after this wait. Position and rotation are those from the time
    // of the call, while the parent is looked up afterwards.
    co_await Until([this] { return ragdoll_.Get() != nullptr; });
    RagdollCreate(gameObject(), ragdoll_.Get(), pos, ParentTransform(), rotation);
}

Transform* EnemyKind::ParentTransform() const {
    GameObject* parent = _parent.Get();
    return parent ? &parent->transform() : nullptr;
}

void EnemyKind::RagdollCreate(GameObject& targetEnemy, const Prefab* ragdoll, const Vec3& pos,
                              Transform* parent, const Quat& rotation) {
    // The enemy goes even when there is no ragdoll to put in its place.
    world().Destroy(targetEnemy);
    if (ragdoll) world().Instantiate(*ragdoll, pos, rotation, parent);
}

void EnemyKind::FreezeBody() {
    if (Rigidbody* body = _rbody.Get()) body->constraints = RigidbodyConstraints::FreezeAll;
}

void EnemyKind::StandFree() {
    if (Rigidbody* body = _rbody.Get())
        body->constraints = RigidbodyConstraints::FreezePositionZ | RigidbodyConstraints::FreezeRotation;
}

std::optional<Vec3> EnemyKind::Sighting(const Vec3& origin, const Vec3& halfExtents, const Vec3& direction,
                                        float reach, std::initializer_list<std::string_view> tags) {
    PhysicsWorld* physics = Physics();
    if (!physics) return std::nullopt;
    // Only the first thing hit counts, so an object in front with another tag hides the target.
    // The result is the seen object's own position, not the point of contact.
    const auto hit = physics->BoxCast(origin, halfExtents, direction, transform().rotation(), reach,
                                      PhysicsWorld::kDefaultRaycastLayers);
    if (!hit) return std::nullopt;
    const GameObject& seen = hit->collider->gameObject();
    for (const std::string_view tag : tags)
        if (seen.tag == tag) return seen.transform().position();
    return std::nullopt;
}

float EnemyKind::StageMaskReach() const {
    // The layer mask's number itself serves as a distance: bits of 256 give 256, unless
    // kMaxQueryDistance is smaller.
    return std::min(static_cast<float>(stageLayer.bits), PhysicsWorld::kMaxQueryDistance);
}

GameObject* EnemyKind::Spawn(const Prefab* prefab, const Vec3& pos, const std::optional<Quat>& rotation) {
    if (!prefab) return nullptr;
    // Without a rotation the prefab's own root rotation is used. The new object shares the enemy's
    // parent, not the enemy itself, so it isn't tied to this enemy's object.
    return &world().Instantiate(*prefab, pos, rotation.value_or(prefab->root().rotation), ParentTransform());
}

float EnemyKind::StepSeconds() {
    return world().time().fixedDeltaTime();
}

void EnemyKind::SetBool(const char* name, bool value) {
    if (Animator* a = _animator.Get()) a->SetBool(name, value);
}

void EnemyKind::SetTrigger(const char* name) {
    if (Animator* a = _animator.Get()) a->SetTrigger(name);
}

}  // namespace ew
