#pragma once
// Marks a metal object: magnets lift it and grab it on contact. No data, no behaviour.
#include "platform/core/Component.h"
#include "platform/core/ComponentRegistry.h"

namespace ew {

class Metal : public Component {
public:
    static void DescribeFields(FieldList<Metal>&) {}
};

}  // namespace ew
