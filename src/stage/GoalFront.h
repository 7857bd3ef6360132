#pragma once
// The volume in front of the goal (tag "GoalFront"): the walker's body (tag "PlayerBody") entering
// it opens the goal door. The walker's own turn at this tag is its contact rule, not this.
#include "platform/core/Component.h"
#include "platform/core/ComponentRegistry.h"
#include "platform/core/GameObject.h"

namespace ew {

class Door;

class GoalFront : public Component {
public:
    Handle<Door> door;  // stage data

    static void DescribeFields(FieldList<GoalFront>& f) { f.Field("door", &GoalFront::door); }

    void OnTriggerEnter(Collider& other) override;
};

}  // namespace ew
