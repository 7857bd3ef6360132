/*
 * Puts the object's rigid body to sleep at start and keeps a handle to it; an object without one
 * is left alone.
 */
#include "stage/BodySleep.h"

#include "platform/core/GameObject.h"

namespace ew {

void BodySleep::Start() {
    rbody = gameObject().GetComponent<Rigidbody>();
    if (Rigidbody* body = rbody.Get()) body->Sleep();
}

}  // namespace ew
