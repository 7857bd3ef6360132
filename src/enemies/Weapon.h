#pragma once
// An enemy's throwable weapon. It kills the walker by its own tag ("Wepon", the walker's contact
// rule), not by code of its own. Held, it ignores every contact; once thrown (throwCmp, set by its
// owner) it disappears at once on hitting the walker's body and in any case 2 s after its first
// contact. A weapon placed without an owner never reacts.
#include "platform/core/Component.h"
#include "platform/core/ComponentRegistry.h"
#include "platform/core/GameObject.h"
#include "platform/core/Object.h"
#include "platform/core/Task.h"

namespace ew {

class Rigidbody;

class Weapon : public Component {
public:
    Handle<Rigidbody> rbody;
    Handle<GameObject> enemy;  // stage data: the enemy that owns it
    bool throwCmp = false;

    static void DescribeFields(FieldList<Weapon>& f) {
        f.Field("enemy", &Weapon::enemy).Field("throwCmp", &Weapon::throwCmp);
    }

    // Hides the weapon.
    void WeaponDisable();

    void Start() override;
    void FixedUpdate() override;
    void OnCollisionEnter(const Collision& collision) override;

    static constexpr double kHideAfterContact = 2;

private:
    Task DisableLater();

    // Whether the data gave it an owner; it keeps reacting after that owner has died mid-throw.
    bool owned_ = false;
    bool hitWalker_ = false;
    bool hideScheduled_ = false;
};

}  // namespace ew
