/*
 * Binds each UI component class to its type name in a registry, through which a UI call's check
 * looks it up.
 */
#include "platform/ui/UiComponents.h"

#include "platform/core/ComponentRegistry.h"
#include "platform/ui/BackAction.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/InputField.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiImage.h"

namespace ew {

void RegisterUiComponents(ComponentRegistry& registry) {
    // These strings are part of the scene format: after a rename, data with the old name no longer
    // matches.
    registry.Register<Canvas>("Canvas");
    registry.Register<RectTransform>("RectTransform");
    registry.Register<UiImage>("UiImage");
    registry.Register<Text>("Text");
    registry.Register<Button>("Button");
    registry.Register<Slider>("Slider");
    registry.Register<InputField>("InputField");
    registry.Register<BackAction>("BackAction");
}

}  // namespace ew
