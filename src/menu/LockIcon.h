#pragma once
// A padlock drawn in flat quads (shackle, body, keyhole) inside the object's rectangle, as large as
// the smaller side allows and centred: the sign of a locked thing, beside any grey tint, so a lock
// does not rest on colour alone. It never catches the pointer: the control under it does.
#include "platform/core/ComponentRegistry.h"
#include "platform/ui/Graphic.h"

namespace ew {

class LockIcon : public Graphic {
public:
    LockIcon() { raycastTarget = false; }

    static void DescribeFields(FieldList<LockIcon>& f);

    void Draw(UiDrawContext& context, const UiNode& node) const override;
};

}  // namespace ew
