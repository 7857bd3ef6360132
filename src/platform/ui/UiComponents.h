#pragma once
// Registers the UI components under the names scene files use: Canvas, RectTransform, UiImage,
// Text, Button, Slider, InputField, BackAction.
namespace ew {

class ComponentRegistry;

void RegisterUiComponents(ComponentRegistry& registry);

}  // namespace ew
