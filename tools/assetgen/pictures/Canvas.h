#pragma once
// A 2D picture being painted: premultiplied RGBA floats, rows top to bottom, y down. Shapes are
// signed distance functions in pixels (negative inside), so every edge gets one pixel of smooth
// coverage and outlines are the same shape grown by the outline's width.
//
//   Canvas c(256, 256);
//   const Shape coin = Shape::Circle({128, 128}, 100);
//   c.Fill(coin.Grown(10), Paint::Solid(style.outline));          // the dark outline
//   c.Fill(coin, Paint::Linear({0, 28}, {0, 228}, gold, darkGold)); // the face
#include <cstdint>
#include <functional>
#include <vector>

#include "assetgen/MeshBuilder.h"

namespace ew::assetgen {

// A region by its signed distance in pixels and the box outside of which it is certainly empty.
struct Shape {
    std::function<float(Vec2)> distance;
    Vec2 min{0, 0}, max{0, 0};

    static Shape Circle(Vec2 centre, float radius);
    static Shape Ellipse(Vec2 centre, Vec2 radii);
    static Shape Box(Vec2 min, Vec2 max, float cornerRadius = 0);
    // Any simple polygon, convex or not; corners in either winding.
    static Shape Polygon(std::vector<Vec2> corners);
    // A thick line with round ends.
    static Shape Segment(Vec2 a, Vec2 b, float width);
    // A star with `points` points (first one up), rounded by `rounding` pixels.
    static Shape Star(Vec2 centre, int points, float outer, float inner, float rounding = 0,
                      float turnDegrees = 0);

    Shape Grown(float by) const;  // negative shrinks
    Shape Moved(Vec2 by) const;
    Shape Union(const Shape& other) const;
    Shape Minus(const Shape& other) const;
    Shape Intersect(const Shape& other) const;
    // The band of this width around the edge.
    Shape Ring(float width) const;
};

// What fills a shape: a colour or a gradient, straight (not premultiplied) RGBA 0..1.
struct Paint {
    enum class Kind { Solid, Linear, Radial };
    Kind kind = Kind::Solid;
    Vec4 a{1, 1, 1, 1}, b{1, 1, 1, 1};
    Vec2 from{0, 0}, to{0, 0};  // Linear: a at from, b at to; Radial: centre and a point on the rim

    static Paint Solid(Vec4 colour) { return {Kind::Solid, colour, colour, {}, {}}; }
    static Paint Linear(Vec2 from, Vec2 to, Vec4 a, Vec4 b) { return {Kind::Linear, a, b, from, to}; }
    static Paint Radial(Vec2 centre, float radius, Vec4 inner, Vec4 outer) {
        return {Kind::Radial, inner, outer, centre, centre + Vec2(radius, 0)};
    }
    Vec4 At(Vec2 p) const;
};

class Canvas {
public:
    Canvas(int width, int height);

    int width() const { return width_; }
    int height() const { return height_; }

    // Paints the shape over what is there, `opacity` scaling its coverage.
    void Fill(const Shape& shape, const Paint& paint, float opacity = 1);
    // Paints a shape with a dark outline and a soft shadow below it: the house style of every icon.
    void Blob(const Shape& shape, const Paint& paint, Vec4 outline, float outlineWidth, float shadow = 0);
    // Paints a colour worked out for each pixel centre (straight RGBA) over every pixel.
    void FillEach(const std::function<Vec4(Vec2)>& colourAt);
    // Paints another canvas over this one with its top-left corner at `at` (whole pixels).
    void Draw(const Canvas& other, Vec2 at, float opacity = 1);
    // Paints another canvas over this one inside `clip` only (a shape in this canvas's pixels).
    void DrawClipped(const Canvas& other, Vec2 at, const Shape& clip);
    // A premultiplied coverage mask (0..1 per pixel, `maskWidth` wide) painted at `at`.
    void FillMask(const std::vector<float>& mask, int maskWidth, Vec2 at, const Paint& paint);
    // Halves the size (2x2 box filter), for pictures painted at twice their size.
    Canvas Halved() const;

    // Straight RGBA as 8-bit, rows top to bottom; rounding is fixed, so the bytes never vary.
    std::vector<std::uint8_t> Rgba8() const;
    // Premultiplied pixel.
    Vec4 At(int x, int y) const { return pixels_[static_cast<std::size_t>(y) * width_ + x]; }
    void Set(int x, int y, Vec4 premultiplied) {
        pixels_[static_cast<std::size_t>(y) * width_ + x] = premultiplied;
    }

private:
    void Over(int x, int y, Vec4 straight, float coverage);

    int width_, height_;
    std::vector<Vec4> pixels_;
};

// Mixes two colours, t from 0 (a) to 1 (b).
Vec4 Mix(Vec4 a, Vec4 b, float t);
// The colour made lighter (amount > 0, towards white) or darker (< 0, towards black); alpha kept.
Vec4 Shade(Vec4 colour, float amount);

}  // namespace ew::assetgen
