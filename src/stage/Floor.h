#pragma once
// The stage floor: what lands on it is removed (falling blocks and pieces), except characters,
// enemies, weapons, bombs, the non-burning blocks and untagged scenery.
#include "platform/core/Component.h"
#include "platform/core/ComponentRegistry.h"

namespace ew {

class Floor : public Component {
public:
    static void DescribeFields(FieldList<Floor>&) {}
    void OnCollisionEnter(const Collision& collision) override;
};

}  // namespace ew
