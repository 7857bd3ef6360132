#pragma once
// Turns an object about its own y axis by a fixed angle each physics step: the saw blade and the
// paddles, whose y axis faces the camera so that they turn in the stage's plane.
#include "platform/core/Component.h"

namespace ew {

class StepTurn : public Component {
public:
    void FixedUpdate() override;

protected:
    explicit StepTurn(float degreesPerStep) : degreesPerStep_(degreesPerStep) {}

private:
    float degreesPerStep_;
};

}  // namespace ew
