/*
 * Walks an enemy between walls as a small state machine held in _moveDirection and _isTurnNow.
 * LEFT or RIGHT leads Move to Walk, whose wall probe may start a tweened turn that blocks walking
 * until its completion callback. StandAndStrike puts NONE there instead, and Move then waits for
 * the clip, disables the attack volume and picks a direction again.
 */
#include "enemies/TurningWalker.h"

#include <cmath>

#include "foundation/Tags.h"
#include "platform/anim/Animator.h"
#include "platform/core/Transform.h"
#include "platform/core/World.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/Rigidbody.h"
#include "platform/tween/TweenManager.h"

namespace ew {

TurningWalker::MOVE TurningWalker::DirectionFromPlacement() const {
    // Exactly 90° as placed; the tolerance only absorbs the rounding of the stored rotation.
    constexpr float kExact = 1e-3f;
    // A yaw of 90.0005° still counts as 90 and gives RIGHT; 90.01° gives LEFT.
    return std::abs(transform().eulerAngles().y - 90.0f) < kExact ? MOVE::RIGHT : MOVE::LEFT;
}

std::optional<Vec3> TurningWalker::LookAhead(float reach) {
    const Vec3 direction = transform().InverseTransformDirection(-kForward);
    return Sighting(transform().position() + Vec3(0, kLookHeight, 0),
                    transform().lossyScale() * kLookHalfExtent, direction, reach, {Tag::PlayerBody});
}

void TurningWalker::StandAndStrike(const char* trigger) {
    _moveDirection = MOVE::NONE;
    if (Collider* volume = attackVolume.Get()) volume->SetEnabled(true);
    SetTrigger(trigger);
}

void TurningWalker::Move(MOVE direction) {
    if (direction == MOVE::LEFT || direction == MOVE::RIGHT) {
        Walk(direction);
        return;
    }
    // Standing after an attack: once its clip has played out, it walks on the way it faces.
    const Animator* animator = _animator.Get();
    // Time is in clip lengths: 0.4 keeps it standing, 1.02 lets it go on. Without a ready animator
    // it goes on at once.
    if (animator && animator->IsReady() && animator->GetActiveStateInfo().normalizedTime <= 1) return;
    if (Collider* volume = attackVolume.Get()) volume->SetEnabled(false);
    // NONE has overwritten the old direction, so it is recovered from the facing.
    _moveDirection = transform().forward().x >= 0 ? MOVE::RIGHT : MOVE::LEFT;
}

void TurningWalker::Walk(MOVE direction) {
    // Walking on would let Face overwrite the yaw the tween is turning, and the probe could flip
    // the direction again.
    if (_isTurnNow) return;
    const float sign = direction == MOVE::LEFT ? -1.0f : 1.0f;
    if (Rigidbody* body = _rbody.Get()) {
        const Vec3 v = body->velocity();
        body->SetVelocity({sign * _moveSpeed, v.y, v.z});
    }
    Face(sign * 90.0f);
    if (gait_.walkFlag) SetBool(gait_.walkFlag, true);
    if (!ProbesWalls()) return;
    PhysicsWorld* physics = Physics();
    if (!physics) return;
    const Vec3 start = EnemyBase::RayRePositioning(transform().position());
    if (EnemyBase::ExistsBlock(*physics, start, start + transform().forward() * gait_.wallProbe, stageLayer))
        BeginTurn(direction);
}

void TurningWalker::BeginTurn(MOVE wasGoing) {
    _isTurnNow = true;
    _moveDirection = wasGoing == MOVE::LEFT ? MOVE::RIGHT : MOVE::LEFT;
    auto* tweens = world().GetSystem<TweenManager>();
    if (!tweens) {
        // With no tween there is no callback to clear the flag, and Walk would stay blocked; the
        // next Walk faces it round at once.
        _isTurnNow = false;
        return;
    }
    const float yaw = wasGoing == MOVE::LEFT ? 90.0f : -90.0f;
    _tween = tweens->LocalRotate(transform(), Vec3(0, yaw, 0), kTurnSeconds)
                 .SetEase(Ease::Default)
                 .SetLink(gameObject())
                 .OnComplete([this] { _isTurnNow = false; });
}

void TurningWalker::TweenDestroy() {
    _tween.Kill();
}

}  // namespace ew
