/*
 * Chooses which graphic a control tints and the tint for its state.
 */
#include "platform/ui/Selectable.h"

#include "platform/core/GameObject.h"
#include "platform/ui/Graphic.h"

namespace ew {

Graphic* Selectable::TargetGraphic() const {
    if (Graphic* g = targetGraphic.Get()) return g;
    return gameObject().GetComponent<Graphic>();
}

Color Selectable::StateTint(bool pressed) const {
    // Disabled wins over pressed; only the flag counts here, not whether the object is active.
    if (!interactable) return disabledColor;
    return pressed ? pressedColor : normalColor;
}

}  // namespace ew
