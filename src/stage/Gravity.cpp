/*
 * Pulls the rigid body found in Start downward each physics step; Acceleration mode makes the pull
 * independent of mass.
 */
#include "stage/Gravity.h"

#include "platform/core/GameObject.h"
#include "stage/RopeConst.h"

namespace ew {

void Gravity::Start() {
    rbody = gameObject().GetComponent<Rigidbody>();
}

void Gravity::FixedUpdate() {
    if (Rigidbody* body = rbody.Get()) body->AddForce({0, -RopeConst::EXTRA_GRAVITY, 0}, ForceMode::Acceleration);
}

}  // namespace ew
