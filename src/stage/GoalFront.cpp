/*
 * Opens the linked door when the walker's body enters; every new entry calls OpenDoor again.
 */
#include "stage/GoalFront.h"

#include "foundation/Tags.h"
#include "platform/physics/Collider.h"
#include "stage/Door.h"

namespace ew {

void GoalFront::OnTriggerEnter(Collider& other) {
    if (!other.gameObject().CompareTag(Tag::PlayerBody)) return;
    if (Door* d = door.Get()) d->OpenDoor();
}

}  // namespace ew
