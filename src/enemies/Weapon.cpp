#include "enemies/Weapon.h"

#include "foundation/Tags.h"
#include "platform/core/GameObject.h"
#include "platform/physics/PhysicsTypes.h"
#include "platform/physics/Rigidbody.h"

namespace ew {

void Weapon::Start() {
    rbody = gameObject().GetComponent<Rigidbody>();
    owned_ = enemy.Get() != nullptr;
}

void Weapon::OnCollisionEnter(const Collision& collision) {
    if (!owned_ || !throwCmp) return;
    if (collision.gameObject->tag == Tag::PlayerBody) hitWalker_ = true;
    if (!hideScheduled_) {
        hideScheduled_ = true;
        StartSequence(DisableLater());
    }
}

void Weapon::FixedUpdate() {
    // Hidden after the step's contacts are all delivered, so that the walker still gets this one
    // whichever side of the pair is told first.
    if (hitWalker_) WeaponDisable();
}

Task Weapon::DisableLater() {
    co_await Seconds(kHideAfterContact);
    WeaponDisable();
}

void Weapon::WeaponDisable() {
    gameObject().SetActive(false);
}

}  // namespace ew
