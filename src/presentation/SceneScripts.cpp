/*
 * Implements small components that work independently of one another, each driven by its own
 * lifecycle methods. Those that need an Animator or a Rigidbody look it up on their own object and
 * do nothing when it is absent.
 */
#include "presentation/SceneScripts.h"

#include <cmath>
#include <string>

#include "platform/anim/Animator.h"
#include "platform/core/GameObject.h"
#include "platform/core/World.h"
#include "platform/device/DeviceService.h"
#include "platform/physics/Rigidbody.h"
#include "platform/ui/Text.h"

namespace ew {

void ManualAnimation::OnEnable() {
    if (Animator* animator = gameObject().GetComponent<Animator>()) animator->SetBool(kWaveHand, true);
}

void AllClear::Start() {
    animator_ = gameObject().GetComponent<Animator>();
}

void AllClear::Update() {
    // The trigger is set again every frame, not once.
    if (animator_) animator_->SetTrigger(kCastSpell);
}

void RotAmimation::Update() {
    const float degrees = speed * world().time().deltaTime();
    const Vec3 axis = rot ? -kForward : kForward;
    Transform& t = transform();
    // Multiplying on the right applies the turn in the object's own axes, so the spin follows its
    // current orientation.
    t.SetLocalRotation(t.localRotation() * glm::angleAxis(glm::radians(degrees), axis));
}

void RandomRotation::Awake() {
    body_ = gameObject().GetComponent<Rigidbody>();
}

void RandomRotation::Start() {
    auto* device = world().GetSystem<DeviceService>();
    if (!body_ || !device) return;
    RandomSource& random = device->device().Random();
    // A uniform point inside the unit sphere, by rejection; the centre itself has no direction.
    Vec3 point{0, 0, 0};
    // Points in the cube's corners beyond the unit sphere are drawn again, as they would favour
    // the diagonals. The lower bound keeps normalize away from a near-zero length.
    do {
        point = Vec3{random.Range(-1.0f, 1.0f), random.Range(-1.0f, 1.0f), random.Range(-1.0f, 1.0f)};
    } while (glm::dot(point, point) > 1.0f || glm::dot(point, point) < 1e-6f);
    const Vec3 direction = glm::normalize(point);
    const float offset = random.Range(-m_offsetRange, m_offsetRange);
    // Pushing at a point shifted along the object's up axis, not at its position, is what can make
    // it turn.
    const Vec3 at = transform().position() + transform().up() * offset;
    body_->AddForceAtPosition(m_power * direction, at, ForceMode::Impulse);
}

void ScrollController::Awake() {
    if (GameObject* row = rowTemplate.Get()) {
        // The bound is inclusive: stageNo 3 makes four rows, labelled 0 to 3, and a negative
        // stageNo makes none.
        for (int i = 0; i <= stageNo; ++i) {
            GameObject& copy = world().Instantiate(*row, &transform());
            if (Text* label = copy.GetComponentInChildren<Text>(true)) label->text = std::to_string(i);
        }
    }
    // This runs even without a template, and only after the rows are built.
    transform().root()->gameObject().SetActive(false);
}

bool IgnoreUiHitWhenInactive::IsRaycastLocationValid(Vec2) const {
    return gameObject().activeInHierarchy();
}

void DestroyObj::Start() {
    StartSequence(DestroyLater());
}

Task DestroyObj::DestroyLater() {
    co_await Seconds(DestroyTime);
    DestroyMe();
}

void DestroyObj::DestroyMe() {
    world().Destroy(gameObject());
}

}  // namespace ew
