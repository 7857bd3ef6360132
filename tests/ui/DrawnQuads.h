#pragma once
// The quads of a UI draw list read back from its vertices (the builder writes four corners per
// quad, clockwise from the top-left), for tests that check what was drawn.
#include <cstdint>
#include <vector>

#include "platform/ui/UiRect.h"
#include "platform/ui/UiDrawList.h"

namespace ew::test {

struct DrawnQuad {
    UiRect rect;
    Vec2 uvMin, uvMax;
    Color color;
    ImagePtr image;
};

inline std::vector<DrawnQuad> Quads(const UiDrawList& list) {
    std::vector<DrawnQuad> out;
    for (const UiDrawCommand& cmd : list.commands) {
        for (std::uint32_t i = cmd.firstIndex; i < cmd.firstIndex + cmd.indexCount; i += 6) {
            const UiVertex& a = list.vertices[list.indices[i]];
            const UiVertex& c = list.vertices[list.indices[i + 2]];
            out.push_back(
                {{a.position.x, a.position.y, c.position.x - a.position.x, c.position.y - a.position.y},
                 a.uv,
                 c.uv,
                 a.color,
                 cmd.image});
        }
    }
    return out;
}

}  // namespace ew::test
