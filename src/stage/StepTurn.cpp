/*
 * Adds a fixed turn to the local rotation at each physics step.
 */
#include "stage/StepTurn.h"

#include <glm/gtc/quaternion.hpp>

#include "platform/core/GameObject.h"

namespace ew {

void StepTurn::FixedUpdate() {
    const Quat turn = glm::angleAxis(glm::radians(degreesPerStep_), Vec3(0, 1, 0));
    // Multiplying on the right turns about the object's own y axis; the other order would use the
    // parent's. The angle is not scaled by time, so at 1 degree a step 90 steps make a quarter
    // turn.
    transform().SetLocalRotation(transform().localRotation() * turn);
}

}  // namespace ew
