#pragma once
// Base of the controls the pointer works: whether they respond, and the tint their target
// graphic shows in the normal, pressed and disabled states. The UI system sends the events.
#include "platform/core/Component.h"
#include "platform/core/ComponentRegistry.h"
#include "platform/core/Math.h"
#include "platform/core/Object.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/UiRect.h"

namespace ew {

class Selectable : public Component {
public:
    // A control that is not interactable still catches the pointer (nothing behind it gets it).
    bool interactable = true;
    Handle<Graphic> targetGraphic;  // empty: the Graphic on this object
    Color normalColor{1, 1, 1, 1};
    Color pressedColor{0.78f, 0.78f, 0.78f, 1};
    Color disabledColor{0.78f, 0.78f, 0.78f, 0.5f};

    Graphic* TargetGraphic() const;
    bool IsInteractable() const { return interactable && isActiveAndEnabled(); }
    Color StateTint(bool pressed) const;

    // Window pixels, origin top-left; rect is this object's rectangle.
    virtual void OnPointerDown(Vec2 /*point*/, const UiRect& /*rect*/) {}
    virtual void OnDrag(Vec2 /*point*/, const UiRect& /*rect*/) {}
    // Pressed and released over this control.
    virtual void OnClick() {}

protected:
    template <class T>
    static void DescribeSelectable(FieldList<T>& f) {
        f.Field("interactable", &Selectable::interactable)
            .Field("targetGraphic", &Selectable::targetGraphic)
            .Field("normalColor", &Selectable::normalColor)
            .Field("pressedColor", &Selectable::pressedColor)
            .Field("disabledColor", &Selectable::disabledColor);
    }
};

}  // namespace ew
