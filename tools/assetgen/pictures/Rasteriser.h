#pragma once
// A small CPU rasteriser for pictures of models: an orthographic camera, a z-buffer, flat shading
// from each triangle's own normal with a key light, a fill light and ambient, per-triangle colours
// (alpha below 1 is blended over what is in front of nothing nearer), a dark outline around the
// silhouette and along depth steps inside it, supersampling for smooth edges, and a transparent
// background. Coordinates are glTF's, as the ModelBuilder's.
#include <vector>

#include "Canvas.h"
#include "assetgen/ModelBuilder.h"

namespace ew::assetgen {

struct RasterTriangle {
    Vec3 a, b, c;  // counter-clockwise seen from the front
    Vec4 colour{1, 1, 1, 1};
};

struct RasterCamera {
    Vec3 eye{0, 0, 10};
    Vec3 target{0, 0, 0};
    Vec3 up{0, 1, 0};
    float halfHeight = 1;  // half the height of the view, in model units
};

struct RasterOptions {
    int width = 256, height = 256;         // of the picture
    int supersample = 3;                   // samples per pixel along each axis
    Vec3 keyDirection{-0.4f, 0.7f, 0.6f};  // towards the key light
    Vec3 fillDirection{0.6f, 0.1f, 0.5f};
    float key = 0.55f, fill = 0.15f, ambient = 0.5f;
    Vec4 outline{0.16f, 0.11f, 0.2f, 1};
    float outlineWidth = 2;     // silhouette, in picture pixels; 0 for none
    float creaseWidth = 1;      // lines where one surface steps in front of another
    float creaseDepth = 0.12f;  // the depth step (model units) that draws a crease line
};

// The triangles of a model in its rest placement (node translations, rotations and scales applied,
// palette colours), as a picture would show it.
std::vector<RasterTriangle> ModelTriangles(const ModelBuilder& model);
std::vector<RasterTriangle> MeshTriangles(const MeshBuilder& mesh, const std::vector<Vec4>& palette,
                                          const Mat4& transform = Mat4(1.0f));

class Rasteriser {
public:
    explicit Rasteriser(RasterOptions options) : options_(options) {}
    Canvas Render(const std::vector<RasterTriangle>& triangles, const RasterCamera& camera) const;

private:
    RasterOptions options_;
};

}  // namespace ew::assetgen
