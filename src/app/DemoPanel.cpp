/*
 * Counts presses and shows each one through whichever of its image and text handles resolve.
 */
#include "app/DemoPanel.h"

#include "platform/core/World.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiImage.h"

namespace ew {

void DemoPanel::DescribeFields(FieldList<DemoPanel>& f) {
    f.Field("statusImage", &DemoPanel::statusImage)
        .Field("statusText", &DemoPanel::statusText)
        .Field("pressedColor", &DemoPanel::pressedColor)
        .Field("pressedText", &DemoPanel::pressedText);
}

void DemoPanel::OnPress() {
    ++presses_;
    // Each target is checked by itself, so a panel with only one of them still counts, logs and
    // shows its presses.
    if (UiImage* image = statusImage.Get()) image->color = pressedColor;
    if (Text* text = statusText.Get()) text->text = pressedText;
    world().Log("demo panel pressed " + std::to_string(presses_));
}

}  // namespace ew
