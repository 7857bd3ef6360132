#include "stage/BreakObj.h"

#include "foundation/Tags.h"
#include "platform/core/GameObject.h"
#include "platform/core/World.h"
#include "platform/physics/Collider.h"
#include "stage/StageConst.h"
#include "stage/StageSound.h"

namespace ew {

void BreakObj::Start() {
    parentObj = &transform().root()->gameObject();
    after_.Load(world(), afterObj);
}

void BreakObj::OnTriggerStay(Collider& other) {
    if (broken_ || !other.gameObject().CompareTag(Tag::Trap)) return;
    broken_ = true;
    PlayStageSE(world(), StageConst::BREAK_SE, StageConst::BREAK_SE_VOLUME);
    after_.Spawn(world(), transform().position(), Quat(1, 0, 0, 0), parentObj);
    world().Destroy(gameObject());
}

}  // namespace ew
