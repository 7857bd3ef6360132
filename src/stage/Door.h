#pragma once
// The goal door. It stands closed (world rotation 0, 0, 0) whenever it becomes active, and swings
// to the world rotation (0, 90, 0) over 0.3 s when OpenDoor is called (by GoalFront).
#include "platform/core/Component.h"
#include "platform/core/ComponentRegistry.h"
#include "platform/tween/Tween.h"

namespace ew {

class Door : public Component {
public:
    void OpenDoor();

    static void DescribeFields(FieldList<Door>&) {}

    void OnEnable() override;
    void OnDestroy() override;

private:
    Tween _tween;
};

}  // namespace ew
