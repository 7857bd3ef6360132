#include "platform/ui/Button.h"

namespace ew {

void Button::DescribeFields(FieldList<Button>& f) {
    DescribeSelectable(f);
    f.Field("onClick", &Button::onClick);
}

void Button::Press() {
    if (!IsInteractable()) return;
    const auto handlers = handlers_;  // a handler may add or remove handlers
    for (const auto& h : handlers) h();
    InvokeAll(onClick, gameObject());
}

}  // namespace ew
