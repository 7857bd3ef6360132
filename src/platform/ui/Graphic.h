#pragma once
// Something a canvas draws: a colour, whether it catches the pointer, and its quads.
#include "platform/core/Component.h"
#include "platform/core/Math.h"

namespace ew {

class UiDrawBuilder;
class GlyphAtlas;
class Font;
struct UiNode;

struct UiDrawContext {
    UiDrawBuilder& builder;
    const Font* font = nullptr;  // null: texts draw nothing
    GlyphAtlas& atlas;
    bool complete = true;  // cleared when a glyph did not fit into the atlas
};

class Graphic : public Component {
public:
    Color color{1, 1, 1, 1};
    // Only raycast targets count for the hit test and for "is the pointer over the UI".
    bool raycastTarget = true;

    // A multiplier a button or slider sets for its state (pressed, disabled); the colour itself
    // stays what game code set.
    void SetStateTint(Color tint) { stateTint_ = tint; }
    Color stateTint() const { return stateTint_; }
    Color DrawColor() const;

    virtual void Draw(UiDrawContext& context, const UiNode& node) const = 0;

private:
    Color stateTint_{1, 1, 1, 1};
};

// Channel by channel, alpha included.
Color MultiplyColors(const Color& a, const Color& b);

}  // namespace ew
