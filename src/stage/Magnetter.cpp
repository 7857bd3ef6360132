/*
 * Passes a magnet's hold on to metal that touches an already held piece, using the same timed grab
 * with both rules off.
 */
#include "stage/Magnetter.h"

#include "platform/core/GameObject.h"
#include "platform/physics/PhysicsTypes.h"
#include "stage/MagnetGrab.h"
#include "stage/SwitchConst.h"

namespace ew {

void Magnetter::OnCollisionEnter(const Collision& collision) {
    GameObject* other = collision.gameObject;
    // Contacts with anything that isn't metal start no task.
    if (!other || !MagnetGrab::IsMetal(*other)) return;
    StartSequence(MagnetGrab::Grab(Handle<GameObject>(&gameObject()), Handle<GameObject>(other),
                                   SwitchConst::GRAB_DELAY, {.giveMagnetter = false, .spareBombs = false}));
}

}  // namespace ew
