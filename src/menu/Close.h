#pragma once
// The close buttons of panels: ClosePush closes the whole panel (the root of its hierarchy),
// ClosePush2 only the part it sits in (its parent). Whoever opened the panel may leave a hook that
// the next close runs once after closing (the login bonus counts received coins up with it).
#include <functional>

#include "platform/core/Component.h"
#include "platform/core/ComponentRegistry.h"
#include "platform/core/Object.h"
#include "platform/ui/UiActions.h"

namespace ew {

class GameObject;
class Text;

class Close : public Component, public UiActions<Close> {
public:
    Handle<GameObject> coinGetUI;
    Handle<Text> coinText;
    // The login bonus cell whose bonus the panel shows, set when the panel opens.
    Handle<GameObject> bonusPanel;
    std::function<void()> onClosed;

    void ClosePush();
    void ClosePush2();

    static void DescribeFields(FieldList<Close>& f);
    static void DescribeUiActions(UiActionList<Close>& a) {
        a.Action("ClosePush", &Close::ClosePush).Action("ClosePush2", &Close::ClosePush2);
    }
};

}  // namespace ew
