#pragma once
// The way back of a panel or a screen, for the Escape key (a phone's back). Placed on the panel's
// or screen's root object in scene data, it names the button that leads back (a close button, ◀,
// CANCEL), or, for a screen whose way back has no button (the home menu's question before
// quitting), the calls to make. UiSystem::RequestBack takes the topmost one shown and acts only
// where a tap would reach it: a button must be the control under its own centre, and it is
// pressed through its own click, so its sound and actions are a tap's; without a button the
// panel's centre must not be covered by anything outside the panel. So a panel over a screen
// (which covers the screen's button), a video or a fade in front takes the key, and nothing
// happens under it.
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/ComponentRegistry.h"
#include "platform/core/GameObject.h"
#include "platform/core/Object.h"
#include "platform/ui/UiCall.h"

namespace ew {

class BackAction : public Component {
public:
    Handle<GameObject> button;   // carries the Button (or any control) that leads back
    std::vector<UiCall> onBack;  // made instead when there is no button

    static void DescribeFields(FieldList<BackAction>& f) {
        f.Field("button", &BackAction::button).Field("onBack", &BackAction::onBack);
    }
};

}  // namespace ew
