#pragma once
// A block that shuttles along x between where it stands and its mirror image about x = 0, for ever:
// it waits `delay`, moves (world x) to -startPos in `duration`, waits `delay` again and moves back.
// The loop stops when the block becomes inactive.
#include "platform/core/Component.h"
#include "platform/core/ComponentRegistry.h"
#include "platform/tween/Tween.h"
#include "stage/MoverFields.h"

namespace ew {

class MoveBlockTween : public Component {
public:
    float startPos = 0;  // the block's world x when it starts
    // Stage data.
    MoveSeconds duration{2};  // seconds per leg
    StageSeconds delay{1};    // before each leg

    static void DescribeFields(FieldList<MoveBlockTween>& f) {
        f.Field("startPos", &MoveBlockTween::startPos)
            .Field("duration", &MoveBlockTween::duration)
            .Field("delay", &MoveBlockTween::delay);
    }

    void Start() override;
    void OnDisable() override;

private:
    Tween sequence;
};

}  // namespace ew
