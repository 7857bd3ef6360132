#pragma once
// A spinning saw blade: it turns by -5 degrees about its own y axis each physics step. It harms
// through its tag alone ("Trap" in its prefab). When the blade is removed (a blast, say) its parent,
// the carrier, goes with it.
#include "platform/core/ComponentRegistry.h"
#include "platform/core/Object.h"
#include "stage/MoverConst.h"
#include "stage/StepTurn.h"

namespace ew {

class RotationSaw : public StepTurn {
public:
    Handle<GameObject> parent;  // the blade's parent, taken when it starts

    RotationSaw() : StepTurn(MoverConst::SAW_STEP_DEGREES) {}

    static void DescribeFields(FieldList<RotationSaw>& f);

    void Start() override;
    void OnDestroy() override;
};

}  // namespace ew
