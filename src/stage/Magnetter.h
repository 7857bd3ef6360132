#pragma once
// Added to every metal object a magnet grabs, so that it grabs in turn: a body carrying Metal that
// first touches it becomes its child 0.1 s later, without rigid body, on the ignore-raycast layer
// (bombs included). What it grabs is given no Magnetter of its own.
#include "platform/core/Component.h"
#include "platform/core/ComponentRegistry.h"

namespace ew {

class Magnetter : public Component {
public:
    static void DescribeFields(FieldList<Magnetter>&) {}

    void OnCollisionEnter(const Collision& collision) override;
};

}  // namespace ew
