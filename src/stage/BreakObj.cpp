/*
 * Swaps the object for its broken version on a trap's touch, using the root and the template that
 * Start took.
 */
#include "stage/BreakObj.h"

#include "foundation/Tags.h"
#include "platform/core/GameObject.h"
#include "platform/core/World.h"
#include "platform/physics/Collider.h"
#include "stage/StageConst.h"
#include "stage/StageObjects.h"
#include "stage/StageSound.h"

namespace ew {

void BreakObj::Start() {
    parentObj = &transform().root()->gameObject();
    after_.Take(world(), afterObj);
}

void BreakObj::OnTriggerStay(Collider& other) {
    // Enter and Stay can both report a trap, and several traps can touch at once; the flag lets
    // one call alone spawn the broken version.
    if (broken_ || !other.gameObject().CompareTag(Tag::Trap)) return;
    broken_ = true;
    PlayStageSE(world(), StageConst::BREAK_SE, StageConst::BREAK_SE_VOLUME);
    StageObjects::Spawn(world(), after_, transform().position(), Quat(1, 0, 0, 0), parentObj.Get());
    world().Destroy(gameObject());
}

}  // namespace ew
