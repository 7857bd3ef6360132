#pragma once
// A paddle that turns by -1 degree about its own y axis each physics step.
#include "stage/MoverConst.h"
#include "stage/StepTurn.h"

namespace ew {

class PaddleR : public StepTurn {
public:
    PaddleR() : StepTurn(MoverConst::PADDLE_R_STEP_DEGREES) {}
};

}  // namespace ew
