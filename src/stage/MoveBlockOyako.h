#pragma once
// A block that carries the walker: once the walker's body touches it, the walker becomes a child of
// the block's parent and moves with whatever moves that parent. When the block is removed the
// walker is handed back to the root of the block's hierarchy.
#include "platform/core/Component.h"
#include "platform/core/ComponentRegistry.h"
#include "platform/core/Object.h"

namespace ew {

class MoveBlockOyako : public Component {
public:
    Handle<GameObject> parent;  // the block's parent, taken when it is created
    Handle<GameObject> player;  // the walker's body once it has landed on the block

    static void DescribeFields(FieldList<MoveBlockOyako>& f);

    void Awake() override;
    void OnCollisionEnter(const Collision& collision) override;
    void OnDestroy() override;
};

}  // namespace ew
