#pragma once
// A wooden statue that turns when a beam reaches its eye (WoodenStatuesEye, a child): 1 s after
// the hit it turns to local yaw 90 over 3 s and, when that turn completes, opens its birdcage;
// its lever (switchObj) turns to local yaw -70 over the same time. Every new beam in the eye
// starts both turns again from where they stand.
#include "platform/core/Component.h"
#include "platform/core/ComponentRegistry.h"
#include "platform/core/GameObject.h"
#include "platform/tween/Tween.h"

namespace ew {

class Birdcage;

class WoodenStatues : public Component {
public:
    // Stage data.
    Handle<GameObject> switchObj;
    Handle<Birdcage> birdCage;

    void EyeHit();
    void ToggleOn();

    static void DescribeFields(FieldList<WoodenStatues>& f);

    void OnDestroy() override;

private:
    Tween statueTurn_;
    Tween leverTurn_;
};

}  // namespace ew
