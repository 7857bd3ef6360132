#pragma once
// Review sheets: pictures in a grid on an opaque background, each with its name below, and the
// render of any model at a three-quarter view for the sheets of models that have no picture.
#include <string>
#include <vector>

#include "Canvas.h"
#include "PictureFont.h"
#include "Rasteriser.h"

namespace ew::assetgen {

struct SheetTile {
    std::string name;
    Canvas picture;
};

Canvas ContactSheet(const std::vector<SheetTile>& tiles, int columns, const PictureFont& font,
                    const std::string& title);

// The model in its rest placement from the front-left and a little above, fitted to the picture.
Canvas RenderModelPicture(const std::vector<RasterTriangle>& triangles, const RasterOptions& options);

}  // namespace ew::assetgen
