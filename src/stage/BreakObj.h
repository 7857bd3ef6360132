#pragma once
// An object that breaks when a trap is in its volume: its broken version (afterObj) takes its
// place, at its position with no rotation, under the root of its hierarchy, and it is removed.
#include "platform/assets/PrefabTemplate.h"
#include "platform/core/Component.h"
#include "platform/core/ComponentRegistry.h"
#include "platform/core/Object.h"

namespace ew {

class BreakObj : public Component {
public:
    AssetRef afterObj;  // stage data
    Handle<GameObject> parentObj;

    static void DescribeFields(FieldList<BreakObj>& f) { f.Field("afterObj", &BreakObj::afterObj); }

    void Start() override;
    void OnTriggerStay(Collider& other) override;
    // Stay first comes a step after Enter; breaking on Enter too makes the break as quick as the touch.
    void OnTriggerEnter(Collider& other) override { OnTriggerStay(other); }

private:
    PrefabTemplate after_;
    bool broken_ = false;
};

}  // namespace ew
