#include "menu/LockIcon.h"

#include <algorithm>

#include "platform/ui/UiDrawBuilder.h"
#include "platform/ui/UiTree.h"

namespace ew {

namespace {

// The padlock's parts as fractions of its square, top-left origin, y down: x0, y0, x1, y1.
struct Part {
    float x0, y0, x1, y1;
};
constexpr Part kShackle[] = {
    {0.26f, 0.04f, 0.74f, 0.14f}, {0.26f, 0.04f, 0.37f, 0.46f}, {0.63f, 0.04f, 0.74f, 0.46f}};
constexpr Part kBody{0.12f, 0.42f, 0.88f, 0.96f};
constexpr Part kKeyhole{0.45f, 0.56f, 0.55f, 0.8f};

}  // namespace

void LockIcon::DescribeFields(FieldList<LockIcon>& f) {
    f.Field("color", &LockIcon::color).Field("raycastTarget", &LockIcon::raycastTarget);
}

void LockIcon::Draw(UiDrawContext& context, const UiNode& node) const {
    const float side = std::min(node.rect.width, node.rect.height);
    const float left = node.rect.x + (node.rect.width - side) * 0.5f;
    const float top = node.rect.y + (node.rect.height - side) * 0.5f;
    const auto quad = [&](const Part& p, Color c) {
        context.builder.Quad(
            nullptr, {left + p.x0 * side, top + p.y0 * side, (p.x1 - p.x0) * side, (p.y1 - p.y0) * side}, c);
    };
    const Color c = DrawColor();
    for (const Part& p : kShackle) quad(p, c);
    quad(kBody, c);
    // The keyhole in the body's colour darkened, so the sign reads on any background.
    quad(kKeyhole, Color{c.r * 0.25f, c.g * 0.25f, c.b * 0.25f, c.a});
}

}  // namespace ew
