#pragma once
// A block that bounces sideways between walls on its rigid body at 4.5 units per second, starting
// to the right. Each physics step it probes 2.5 along its forward axis (backwards while it moves
// left) for a collider of stageLayer; a hit turns it round from the next step. Its y and z
// velocities are left to the simulation, so it falls and rests like any body.
#include "platform/core/Component.h"
#include "platform/core/ComponentRegistry.h"
#include "platform/core/Fields.h"
#include "platform/core/Object.h"

namespace ew {

class Rigidbody;

class moveBlock2 : public Component {  // NOLINT(readability-identifier-naming): the stage data's name
public:
    enum class MOVE_DIR { LEFT = 0, RIGHT = 1 };

    Handle<Rigidbody> rbody;
    float moveSpeed = 4.5f;
    MOVE_DIR moveDirection = MOVE_DIR::RIGHT;
    LayerMask stageLayer;  // stage data

    static void DescribeFields(FieldList<moveBlock2>& f);

    void Start() override;
    void FixedUpdate() override;
};

}  // namespace ew
