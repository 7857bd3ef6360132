#pragma once
// Draws the rope of its object as bands through its particles, one band per run of segments that
// are not torn, each on a child object "RopeLine <i>" with a LineRenderer (made as needed, hidden
// when fewer runs are left). Redrawn in LateUpdate, after the frame's physics steps.
#include "platform/core/Component.h"
#include "platform/core/ComponentRegistry.h"

namespace ew {

class RopeLine : public Component {
public:
    float width = 0.1f;
    Color color{0.79f, 0.64f, 0.42f, 1};

    static void DescribeFields(FieldList<RopeLine>& f) {
        f.Field("width", &RopeLine::width).Field("color", &RopeLine::color);
    }

    void LateUpdate() override;
    // The runs drawn at the last redraw.
    int RunCount() const { return runs_; }

private:
    int runs_ = 0;
};

}  // namespace ew
