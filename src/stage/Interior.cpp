#include "stage/Interior.h"

#include "platform/core/GameObject.h"
#include "platform/core/World.h"
#include "stage/StageConst.h"
#include "stage/StageSound.h"

namespace ew {

void Interior::SetFireFlg(std::optional<Vec3> pos) {
    if (isFire) return;
    isFire = true;
    PlayStageSE(world(), StageConst::BURN_SE, StageConst::BURN_SE_VOLUME);
    // Spread fire and versus taps bring no point: the flame stands on the furnishing, not at the
    // world's origin, where it would burn far from what burns.
    if (const Prefab* fire = effect_.Get())
        world().Instantiate(*fire, pos.value_or(transform().position()), EulerToQuat({-90, 0, 0}), &transform());
}

}  // namespace ew
