/*
 * Draws small square floor textures and a beam texture pixel by pixel, encodes them as PNG, and
 * builds the JSON materials that refer to them. FloorTexture picks one pattern function by the
 * recipe's name, calls it for each pixel and stores the colour through Put. The pattern functions
 * share no state: a colour follows from the recipe, the pixel and the side length n. They rely on
 * n being a multiple of their cell sizes, as 64 is, so that the edges meet when the texture
 * repeats.
 */
#include "SurfaceMaterials.h"

// stb_image_write with internal linkage, so other files may compile their own copy.
#define STB_IMAGE_WRITE_STATIC
#define STB_IMAGE_WRITE_IMPLEMENTATION
#include <stb/stb_image_write.h>

#include <algorithm>
#include <cmath>
#include <stdexcept>

#include "assetgen/OutputFolder.h"

namespace ew::assetgen {

namespace {

using Json = nlohmann::ordered_json;

// A fixed hash of integers to [0, 1): the textures depend on nothing but their recipe.
float Hash(int x, int y, int seed) {
    // Unsigned arithmetic is needed here: it wraps on overflow, where the same products in int
    // would be undefined.
    std::uint32_t h = static_cast<std::uint32_t>(x) * 374761393u +
                      static_cast<std::uint32_t>(y) * 668265263u +
                      static_cast<std::uint32_t>(seed) * 2246822519u;
    h = (h ^ (h >> 13)) * 1274126177u;
    h ^= h >> 16;
    // Only 24 bits are kept because a float holds them exactly, so the largest result is 16777215
    // / 16777216 and never rounds up to 1.
    return static_cast<float>(h & 0xFFFFFFu) / 16777216.0f;
}

// Smooth noise that repeats every `period` cells.
float Noise(float x, float y, int period, int seed) {
    const int x0 = static_cast<int>(std::floor(x)), y0 = static_cast<int>(std::floor(y));
    const float fx = x - static_cast<float>(x0), fy = y - static_cast<float>(y0);
    auto at = [&](int i, int j) {
        // C++ keeps the sign in a remainder, so the period is added and taken again: with a period
        // of 8, cell -1 becomes 7 and cell 8 becomes 0.
        return Hash(((i % period) + period) % period, ((j % period) + period) % period, seed);
    };
    // The smoothed weights have zero slope at both ends of a cell, which hides the lattice lines
    // that plain linear blending would show.
    const float sx = fx * fx * (3 - 2 * fx), sy = fy * fy * (3 - 2 * fy);
    const float top = at(x0, y0) + (at(x0 + 1, y0) - at(x0, y0)) * sx;
    const float bottom = at(x0, y0 + 1) + (at(x0 + 1, y0 + 1) - at(x0, y0 + 1)) * sx;
    return top + (bottom - top) * sy;
}

// Scales the colour but leaves alpha at 1; the clamp matters because the patterns pass factors
// above 1.
Vec4 Shade(Vec4 c, float f) {
    return {std::clamp(c.r * f, 0.0f, 1.0f), std::clamp(c.g * f, 0.0f, 1.0f), std::clamp(c.b * f, 0.0f, 1.0f),
            1};
}

Vec4 Planks(const FloorRecipe& r, int x, int y, int n) {
    // With n = 64 there are four rows of 16 pixels. Each row is shifted 23 pixels further than the
    // last, so row 0 has its butt joint at x = 0 and row 1 at x = 41, where 41 + 23 wraps to 0.
    const int plank = n / 4, row = y / plank, along = (x + row * 23) % n;
    const bool seam = y % plank == 0 || along == 0;
    if (seam) return r.line;
    // Taken from the shifted position, so each half of a board keeps one tone even where it runs
    // over the texture's edge.
    const float tone = 0.88f + 0.2f * Hash(row, along / 32, 1);
    const float grain =
        0.93f + 0.1f * std::sin(static_cast<float>(y % plank) * 1.7f + 6 * Noise(x / 8.0f, row, n / 8, 2));
    return Shade(r.base, tone * grain);
}

Vec4 Tiles(const FloorRecipe& r, int x, int y, int n) {
    // Two tiles each way: an even count, so the light and dark checker still alternates across the
    // repeat. The joint lies only on a tile's left and top, since the neighbour supplies the other
    // two sides.
    const int tile = n / 2;
    if (x % tile < 2 || y % tile < 2) return r.line;
    const bool odd = ((x / tile) + (y / tile)) % 2 == 1;
    const float speck = 0.96f + 0.06f * Noise(x / 4.0f, y / 4.0f, n / 4, 3);
    return Shade(r.base, (odd ? 0.9f : 1.04f) * speck);
}

Vec4 Stone(const FloorRecipe& r, int x, int y, int n) {
    // Odd rows move by half a stone. The column comes from the shifted x, so a stone cut by the
    // edge keeps one tone: in row 1, x = 48 to 63 and x = 0 to 15 both give column 0.
    const int h = n / 4, w = n / 2, row = y / h, shifted = (x + (row % 2) * (w / 2)) % n, col = shifted / w;
    const bool joint = y % h < 2 || shifted % w < 2;
    if (joint) return r.line;
    const float tone = 0.85f + 0.25f * Hash(col, row, 4);
    const float rough = 0.9f + 0.15f * Noise(x / 4.0f, y / 4.0f, n / 4, 5);
    return Shade(r.base, tone * rough);
}

Vec4 Carpet(const FloorRecipe& r, int x, int y, int n) {
    const int cell = n / 4;
    // Distances from the cell's centre; points with an equal sum of dx and dy form a diamond. For
    // n = 64 the cell is 16 and the sums 5 and 6 draw a line two steps thick.
    const int dx = std::abs(x % cell - cell / 2), dy = std::abs(y % cell - cell / 2);
    const bool diamond = dx + dy == cell / 3 || dx + dy == cell / 3 + 1;
    const float weave = ((x + y) % 2 == 0) ? 1.03f : 0.96f;
    return diamond ? Shade(r.line, weave)
                   : Shade(r.base, weave * (0.97f + 0.06f * Noise(x / 8.0f, y / 8.0f, n / 8, 6)));
}

Vec4 Grass(const FloorRecipe& r, int x, int y, int n) {
    const float patch = Noise(x / 8.0f, y / 8.0f, n / 8, 7);
    // Dividing y by 3 gives three pixels above each other the same value, so the roughly one in
    // ten that pass the threshold become short upright strokes.
    const float blade = Hash(x, y / 3, 8);
    if (blade > 0.9f) return Shade(r.line, 0.9f + 0.2f * patch);
    return Shade(r.base, 0.85f + 0.3f * patch);
}

void Put(Texture& t, int x, int y, Vec4 c) {
    // The cast to size_t comes before the products, so the index is not computed in int.
    std::uint8_t* p = &t.rgba[(static_cast<std::size_t>(y) * t.size + x) * 4];
    for (int i = 0; i < 4; ++i)
        p[i] = static_cast<std::uint8_t>(std::lround(std::clamp(c[i], 0.0f, 1.0f) * 255));
}

Json Rgba(Vec4 c) {
    // Rounding as a double keeps float noise out of the JSON: 0.2f is written as 0.2 rather than
    // 0.20000000298.
    auto r = [](float v) { return std::round(static_cast<double>(v) * 1e4) / 1e4; };
    return Json::array({r(c.r), r(c.g), r(c.b), r(c.a)});
}


}  // namespace

Texture FloorTexture(const FloorRecipe& floor) {
    Texture t{kFloorTextureSize,
              std::vector<std::uint8_t>(static_cast<std::size_t>(kFloorTextureSize) * kFloorTextureSize * 4)};
    const int n = t.size;
    for (int y = 0; y < n; ++y)
        for (int x = 0; x < n; ++x) {
            Vec4 c;
            // A name that matches none of the four tests is drawn as grass, without an error.
            if (floor.pattern == "planks")
                c = Planks(floor, x, y, n);
            else if (floor.pattern == "tiles")
                c = Tiles(floor, x, y, n);
            else if (floor.pattern == "stone")
                c = Stone(floor, x, y, n);
            else if (floor.pattern == "carpet")
                c = Carpet(floor, x, y, n);
            else
                c = Grass(floor, x, y, n);
            Put(t, x, y, c);
        }
    return t;
}

Texture BeamTexture() {
    Texture t{32, std::vector<std::uint8_t>(std::size_t{32} * 32 * 4)};
    for (int y = 0; y < t.size; ++y)
        for (int x = 0; x < t.size; ++x) {
            // Half a pixel is added so the profile is symmetric: rows 15 and 16 both give 0.96875,
            // rows 0 and 31 both 0.03125.
            const float across = 1 - std::abs(static_cast<float>(y) + 0.5f - 16) / 16;
            // One whole cosine period spans the 32 pixels, so the dash joins itself when the
            // texture scrolls: 1.0 at x = 0 and 0.3 at x = 16.
            const float along = 0.65f + 0.35f * std::cos(6.2831853f * static_cast<float>(x) / 32.0f);
            // The factor 1.3 pushes the middle past 1, and the clamp flattens it into a solid
            // white core.
            const float v = std::clamp(across * across * along * 1.3f, 0.0f, 1.0f);
            Put(t, x, y, {v, v, v, 1});
        }
    return t;
}

std::vector<std::uint8_t> EncodePng(const Texture& texture) {
    std::vector<std::uint8_t> bytes;
    // The lambda must capture nothing to convert to the C callback stb expects, so the output
    // vector travels through the context pointer.
    auto sink = [](void* context, void* data, int size) {
        auto* out = static_cast<std::vector<std::uint8_t>*>(context);
        const auto* p = static_cast<const std::uint8_t*>(data);
        out->insert(out->end(), p, p + size);
    };
    if (!stbi_write_png_to_func(sink, &bytes, texture.size, texture.size, 4, texture.rgba.data(),
                                texture.size * 4))
        throw std::runtime_error("cannot encode a PNG texture");
    return bytes;
}

Json FloorMaterial(const FloorRecipe& floor, const std::string& textureFile) {
    // The backdrop floor is 34 x 15 units; its texture repeats `repeat` times across, square.
    const float across = floor.repeat, deep = floor.repeat * 15.0f / 34.0f;
    return {{"format", 1},
            {"name", "Floor " + floor.name},
            {"shader", "Lit"},
            {"color", Json::array({1, 1, 1, 1})},
            {"renderMode", "Opaque"},
            {"texture",
             {{"path", textureFile},
              {"scale", Json::array({FileNumber(across), FileNumber(deep)})},
              {"offset", Json::array({0, 0})}}}};
}

// Json is an ordered type, so the keys are written in the order given here.
Json SkyMaterial(const SkyRecipe& sky) {
    return {{"format", 1},
            {"name", "Sky " + sky.name},
            {"shader", "ProceduralSky"},
            {"floats", {{"_Rotation", FileNumber(sky.rotation)}, {"_Exposure", FileNumber(sky.exposure)}}},
            {"colors",
             {{"_SkyColor", Rgba(sky.sky)},
              {"_HorizonColor", Rgba(sky.horizon)},
              {"_GroundColor", Rgba(sky.ground)},
              {"_SunColor", Rgba(sky.sun)}}}};
}

// The beam texture is grey, so the red comes from this colour. Blending is additive, so the
// texture's black edges add nothing and the beam fades out sideways.
Json BeamMaterial(const std::string& textureFile) {
    return {{"format", 1},
            {"name", "Laser Beam"},
            {"shader", "Unlit"},
            {"color", Json::array({1, 0.25, 0.2, 1})},
            {"renderMode", "Additive"},
            {"cullBackFaces", false},
            {"texture",
             {{"path", textureFile}, {"scale", Json::array({1, 1})}, {"offset", Json::array({0, 0})}}}};
}

}  // namespace ew::assetgen
