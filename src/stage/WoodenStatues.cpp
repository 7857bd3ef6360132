/*
 * Turns a statue and its lever with two tweens and hangs the opening of the cage on the end of the
 * statue's own turn. Both tweens stay in fields so that a new hit or the end of the component can
 * kill them.
 */
#include "stage/WoodenStatues.h"

#include "platform/core/World.h"
#include "platform/tween/TweenManager.h"
#include "stage/Birdcage.h"
#include "stage/StageSound.h"
#include "stage/SwitchConst.h"

namespace ew {

namespace {

// A turn to yaw y about the object's own x and z angles, after the statue's delay.
Tween TurnToYaw(TweenManager& tweens, Transform& target, float y) {
    const Vec3 angles = target.localEulerAngles();
    return tweens.LocalRotate(target, Vec3(angles.x, y, angles.z), SwitchConst::STATUE_TURN_SECONDS)
        .SetDelay(SwitchConst::STATUE_DELAY);
}

}  // namespace

void WoodenStatues::DescribeFields(FieldList<WoodenStatues>& f) {
    f.Field("switchObj", &WoodenStatues::switchObj).Field("birdCage", &WoodenStatues::birdCage);
}

void WoodenStatues::EyeHit() {
    auto* tweens = world().GetSystem<TweenManager>();
    if (!tweens) return;
    // Two tweens on one rotation would fight over it, so the turns of an earlier hit end before
    // new ones start.
    statueTurn_.Kill();
    leverTurn_.Kill();
    PlayStageSE(world(), SwitchConst::STATUE_TURN_SE, SwitchConst::STATUE_TURN_SE_VOLUME);
    // 1.
    statueTurn_ = TurnToYaw(*tweens, transform(), SwitchConst::STATUE_TURNED_Y)
                      .OnComplete([self = Handle<WoodenStatues>(this)] {
                          // The handle yields null once the statue is gone, so a late completion
                          // does nothing.
                          if (WoodenStatues* statue = self.Get()) statue->ToggleOn();
                      });
    // 2.
    if (GameObject* lever = switchObj.Get())
        leverTurn_ = TurnToYaw(*tweens, lever->transform(), SwitchConst::LEVER_TURNED_Y);
}

void WoodenStatues::ToggleOn() {
    if (Birdcage* cage = birdCage.Get()) cage->DoorOpen();
}

void WoodenStatues::OnDestroy() {
    statueTurn_.Kill();
    leverTurn_.Kill();
}

}  // namespace ew
