#pragma once
// A paddle that turns by +1 degree about its own y axis each physics step.
#include "stage/MoverConst.h"
#include "stage/StepTurn.h"

namespace ew {

class PaddleL : public StepTurn {
public:
    PaddleL() : StepTurn(MoverConst::PADDLE_L_STEP_DEGREES) {}
};

}  // namespace ew
