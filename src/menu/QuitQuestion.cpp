/*
 * Each handler plays its sound first and then acts, Ask and Stay by switching the same panel on
 * and off. When the panel handle is empty only the sound remains, and without a DeviceService Quit
 * does no more than log.
 */
#include "menu/QuitQuestion.h"

#include "foundation/ClassicConst.h"
#include "menu/MenuSound.h"
#include "platform/core/World.h"
#include "platform/device/DeviceService.h"

namespace ew {

void QuitQuestion::Ask() {
    PlayMenuSE(world(), ClassicConst::TAP_BUTTON_POSITIVE_SE, ClassicConst::TAP_BUTTON_POSITIVE_SE_VOLUME);
    if (GameObject* p = panel.Get()) p->SetActive(true);
}

void QuitQuestion::Quit() {
    PlayMenuSE(world(), ClassicConst::TAP_BUTTON_POSITIVE_SE, ClassicConst::TAP_BUTTON_POSITIVE_SE_VOLUME);
    world().Log("QuitQuestion: the player quits");
    if (auto* device = world().GetSystem<DeviceService>()) device->device().Quit();
}

void QuitQuestion::Stay() {
    PlayMenuSE(world(), ClassicConst::TAP_BUTTON_CLOSE_SE, ClassicConst::TAP_BUTTON_CLOSE_SE_VOLUME);
    if (GameObject* p = panel.Get()) p->SetActive(false);
}

}  // namespace ew
