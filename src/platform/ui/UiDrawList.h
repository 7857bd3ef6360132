#pragma once
// What the UI toolkit hands the renderer each frame: textured, tinted triangles in window
// pixels (origin top-left, y down), drawn in order over the 3D scene.
#include <cstdint>
#include <vector>

#include "platform/core/Math.h"
#include "platform/render/Image.h"

namespace ew {

struct UiVertex {
    Vec2 position;  // window pixels, origin top-left
    Vec2 uv;        // 0..1 over the image; (0, 0) is its top-left
    Color color;    // multiplies the image (premultiplied alpha is not used)
};

struct UiDrawCommand {
    ImagePtr image;  // null: plain colour (a white pixel)
    std::uint32_t firstIndex = 0;
    std::uint32_t indexCount = 0;
};

struct UiDrawList {
    std::vector<UiVertex> vertices;
    std::vector<std::uint32_t> indices;
    std::vector<UiDrawCommand> commands;

    void Clear() {
        vertices.clear();
        indices.clear();
        commands.clear();
    }
};

}  // namespace ew
