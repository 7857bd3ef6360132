/*
 * Turns each visible rectangle into four vertices and six indices, and extends the last draw
 * command or starts a new one.
 */
#include "platform/ui/UiDrawBuilder.h"

namespace ew {

void UiDrawBuilder::Quad(const ImagePtr& image, const UiRect& r, Vec2 uvMin, Vec2 uvMax, Color color) {
    if (r.width <= 0 || r.height <= 0 || color.a <= 0) return;
    const auto base = static_cast<std::uint32_t>(list_.vertices.size());
    list_.vertices.push_back({{r.x, r.y}, {uvMin.x, uvMin.y}, color});
    list_.vertices.push_back({{r.right(), r.y}, {uvMax.x, uvMin.y}, color});
    list_.vertices.push_back({{r.right(), r.bottom()}, {uvMax.x, uvMax.y}, color});
    list_.vertices.push_back({{r.x, r.bottom()}, {uvMin.x, uvMax.y}, color});
    const auto first = static_cast<std::uint32_t>(list_.indices.size());
    // Two triangles share the diagonal from top-left to bottom-right.
    for (std::uint32_t i : {0u, 1u, 2u, 0u, 2u, 3u}) list_.indices.push_back(base + i);
    // Only the last command is compared, which keeps the drawing order: images A, B, A give three
    // commands.
    if (!list_.commands.empty() && list_.commands.back().image == image) {
        list_.commands.back().indexCount += 6;
    } else {
        list_.commands.push_back({image, first, 6});
    }
}

}  // namespace ew
