#pragma once
// The destroying volume of an explosion: a trigger sphere on the object that grows from its
// starting radius to `endRadius` over `time` seconds (at once for a time of 0 or less) and removes
// every object whose collider enters it, unless its tag is one it spares (the walker, enemies, the
// floor, untagged scenery, burnable furnishings, the goal's volumes). A bomb it removes does not
// burst.
#include "platform/core/Component.h"
#include "platform/core/ComponentRegistry.h"
#include "platform/physics/SphereCollider.h"

namespace ew {

class BombDamage : public Component {
public:
    Handle<SphereCollider> colliders;
    float startRadius = 0;
    float startTime = 0;
    float time = 0;
    float endRadius = 1;

    // Whether an object with this tag stays in the blast.
    static bool Spares(std::string_view tag);

    void Start() override;
    void Update() override;
    void OnTriggerEnter(Collider& other) override;

    static void DescribeFields(FieldList<BombDamage>& f) {
        f.Field("time", &BombDamage::time).Field("endRadius", &BombDamage::endRadius);
    }

private:
    bool growing_ = false;
};

}  // namespace ew
