/*
 * Both handlers make the touching body kinematic, after which forces and gravity no longer move
 * it. Nothing here turns it back.
 */
#include "stage/Stopper.h"

#include "foundation/Tags.h"
#include "platform/core/GameObject.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Rigidbody.h"

namespace ew {

void Stopper::OnTriggerEnter(Collider& other) {
    // A collider without a rigid body has nothing to freeze.
    if (Rigidbody* body = other.attachedRigidbody()) body->isKinematic = true;
}

void Stopper::OnCollisionEnter(const Collision& collision) {
    if (!collision.rigidbody || !collision.gameObject || collision.gameObject->tag == Tag::PlayerBody) return;
    collision.rigidbody->isKinematic = true;
}

}  // namespace ew
