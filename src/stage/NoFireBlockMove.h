#pragma once
// A block that does not burn and slides back and forth on its rigid body at 5 units per second:
// sideways when moveConfig is 1 (starting to the right), else up and down (starting down). A line
// from its centre to 5 % beyond its leading face (for a block whose size is its scale) that hits a
// collider of stageLayer turns it round.
#include <cstdint>

#include "platform/core/Component.h"
#include "platform/core/ComponentRegistry.h"
#include "platform/core/Fields.h"
#include "platform/core/Object.h"

namespace ew {

class Rigidbody;

class NoFireBlockMove : public Component {
public:
    enum class MOVE_DIR { LEFT = 0, RIGHT = 1, UP = 2, DOWN = 3 };
    static constexpr float kProbe = 0.55f;  // of the block's world size, from its centre

    // Stage data.
    std::int16_t moveConfig = 1;
    LayerMask stageLayer;
    // State.
    float moveSpeed = 5;
    MOVE_DIR moveDirection = MOVE_DIR::RIGHT;
    Handle<Rigidbody> rbody;

    static void DescribeFields(FieldList<NoFireBlockMove>& f);

    void Start() override;
    void FixedUpdate() override;
};

}  // namespace ew
