/*
 * Finds the parent's body once at start and freezes it on contact; without a parent or body, a
 * contact does nothing.
 */
#include "enemies/Arrow.h"

#include "platform/core/GameObject.h"
#include "platform/physics/Rigidbody.h"

namespace ew {

void Arrow::Start() {
    if (Transform* parent = transform().parent()) {
        parentObj = &parent->gameObject();
        parentRbody = parent->gameObject().GetComponent<Rigidbody>();
    }
}

void Arrow::OnCollisionEnter(const Collision&) {
    if (Rigidbody* body = parentRbody.Get()) body->isKinematic = true;
}

}  // namespace ew
