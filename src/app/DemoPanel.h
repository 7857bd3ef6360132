#pragma once
// The demo scene's panel: its "OnPress" action, bound to a button in scene data, turns a status
// image to the pressed colour and sets a status text, so a click shows from across the screen.
#include <string>

#include "platform/core/Component.h"
#include "platform/core/ComponentRegistry.h"
#include "platform/core/Math.h"
#include "platform/core/Object.h"
#include "platform/ui/UiActions.h"

namespace ew {

class Text;
class UiImage;

class DemoPanel : public Component, public UiActions<DemoPanel> {
public:
    Handle<UiImage> statusImage;
    Handle<Text> statusText;
    Color pressedColor{0.1f, 0.85f, 0.2f, 1};
    std::string pressedText = "Clicked";

    static void DescribeFields(FieldList<DemoPanel>& f);
    static void DescribeUiActions(UiActionList<DemoPanel>& a) { a.Action("OnPress", &DemoPanel::OnPress); }

    // Recolours the image, sets the text and logs "demo panel pressed <count>".
    void OnPress();
    int presses() const { return presses_; }

private:
    int presses_ = 0;
};

}  // namespace ew
