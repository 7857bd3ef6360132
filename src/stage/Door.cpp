#include "stage/Door.h"

#include "platform/core/World.h"
#include "platform/tween/TweenManager.h"
#include "stage/StageSound.h"
#include "stage/SwitchConst.h"

namespace ew {

void Door::OnEnable() {
    // Closed at once: a turn of no length, so a swing left from an earlier activation ends too.
    _tween.Kill();
    transform().SetEulerAngles(Vec3(0, 0, 0));
}

void Door::OpenDoor() {
    auto* tweens = world().GetSystem<TweenManager>();
    if (!tweens) return;
    _tween.Kill();
    PlayStageSE(world(), SwitchConst::DOOR_OPEN_SE, SwitchConst::DOOR_OPEN_SE_VOLUME);
    _tween = tweens->Rotate(transform(), Vec3(0, SwitchConst::DOOR_OPEN_Y, 0), SwitchConst::DOOR_OPEN_SECONDS);
}

void Door::OnDestroy() {
    _tween.Kill();
}

}  // namespace ew
