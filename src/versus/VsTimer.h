#pragma once
// The battle scene's timer object: it carries no behaviour of its own.
#include "platform/core/Component.h"
#include "platform/core/ComponentRegistry.h"

namespace ew {

class VsTimer : public Component {
public:
    static void DescribeFields(FieldList<VsTimer>&) {}
};

}  // namespace ew
