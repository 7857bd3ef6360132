/*
 * Plays the close sound, hides the panel by deactivating its object, then runs the hook its opener
 * left.
 */
#include "menu/Close.h"

#include <utility>

#include "foundation/ClassicConst.h"
#include "menu/MenuSound.h"
#include "platform/core/ComponentRegistry.h"
#include "platform/core/GameObject.h"
#include "platform/ui/Text.h"

namespace ew {

void Close::DescribeFields(FieldList<Close>& f) {
    f.Field("coinGetUI", &Close::coinGetUI).Field("coinText", &Close::coinText);
}

void Close::ClosePush() {
    PlayMenuSE(world(), ClassicConst::TAP_BUTTON_CLOSE_SE, ClassicConst::TAP_BUTTON_CLOSE_SE_VOLUME);
    if (Transform* root = transform().root()) root->gameObject().SetActive(false);
    // The hook is emptied before it runs, so one that sets onClosed again keeps it for the next
    // close.
    if (auto hook = std::exchange(onClosed, nullptr)) hook();
}

void Close::ClosePush2() {
    PlayMenuSE(world(), ClassicConst::TAP_BUTTON_CLOSE_SE, ClassicConst::TAP_BUTTON_CLOSE_SE_VOLUME);
    // Without a parent nothing is hidden, but the hook still runs.
    if (Transform* parent = transform().parent()) parent->gameObject().SetActive(false);
    if (auto hook = std::exchange(onClosed, nullptr)) hook();
}

}  // namespace ew
