#pragma once
// An object that hides itself 1.5 s after it starts.
#include "platform/core/Component.h"
#include "platform/core/ComponentRegistry.h"

namespace ew {

class Inactive : public Component {
public:
    static constexpr float kDelay = 1.5f;
    static void DescribeFields(FieldList<Inactive>&) {}
    void Start() override;

private:
    Task Hide();
};

}  // namespace ew
