#pragma once
// Small images made in code, for materials that need a texture before any image asset exists.
#include "platform/render/Image.h"

namespace ew {

enum class ProceduralTexture {
    None,
    Checker,   // 8 x 8 squares, white and grey
    Stripes,   // bright bands across u that scroll well along a line
    SoftDisc,  // white with alpha falling off from the centre: the default particle
};

// A new image (64 x 64); nullptr for None.
ImagePtr MakeProceduralTexture(ProceduralTexture kind);

}  // namespace ew
