/*
 * A small software rasteriser with smooth edges. A Shape is a signed distance function, negative
 * inside, with a bounding box; the combining methods wrap the functions of their operands in new
 * ones. Fill evaluates the distance at pixel centres inside the box, turns it into coverage and
 * blends the Paint's colour through Over. Pixels are stored with colour multiplied by alpha, which
 * Draw and Halved rely on, and Rgba8 divides it out again at the end. Y points down.
 */
#include "Canvas.h"

#include <algorithm>
#include <cmath>
#include <glm/gtc/constants.hpp>

namespace ew::assetgen {

namespace {

// The box must enclose the whole shape, since Fill does not look beyond it except for a margin of
// a pixel.
Shape Bounded(std::function<float(Vec2)> distance, Vec2 min, Vec2 max) {
    return Shape{std::move(distance), min, max};
}

}  // namespace

Shape Shape::Circle(Vec2 centre, float radius) {
    return Bounded([centre, radius](Vec2 p) { return glm::length(p - centre) - radius; }, centre - radius,
                   centre + radius);
}

Shape Shape::Ellipse(Vec2 centre, Vec2 radii) {
    // Not an exact distance, but within a pixel of it near the edge, which is all the coverage needs.
    const float small = std::min(radii.x, radii.y);
    // Scaling by the smaller radius underestimates distances along the longer axis: with radii 10
    // and 5, a point 2 outside the long end measures 1.
    return Bounded([centre, radii, small](Vec2 p) { return (glm::length((p - centre) / radii) - 1) * small; },
                   centre - radii, centre + radii);
}

Shape Shape::Box(Vec2 min, Vec2 max, float cornerRadius) {
    const Vec2 centre = (min + max) * 0.5f;
    const Vec2 half = (max - min) * 0.5f;
    // The radius is limited to half the shorter side: a 10 by 4 box asked for radius 5 gets 2 and
    // becomes a capsule.
    const float r = std::min({cornerRadius, half.x, half.y});
    return Bounded(
        [centre, half, r](Vec2 p) {
            // q is measured from a box shrunk by r. The length term gives the distance outside it,
            // the min term the negative depth inside, and subtracting r rounds the corners.
            const Vec2 q = glm::abs(p - centre) - (half - r);
            return glm::length(glm::max(q, Vec2(0))) + std::min(std::max(q.x, q.y), 0.0f) - r;
        },
        min, max);
}

Shape Shape::Polygon(std::vector<Vec2> v) {
    Vec2 lo = v.empty() ? Vec2(0) : v[0], hi = lo;
    for (Vec2 p : v) lo = glm::min(lo, p), hi = glm::max(hi, p);
    return Bounded(
        [v = std::move(v)](Vec2 p) {
            // With no corners the distance is huge everywhere, so nothing is painted.
            if (v.empty()) return 1e9f;
            float d = glm::dot(p - v[0], p - v[0]);
            // The sign flips for each edge that a horizontal ray from p crosses, so an odd count
            // means inside, whichever way round the corners are listed. d holds the squared
            // distance to the nearest edge until the root at the end.
            float s = 1;
            for (std::size_t i = 0, j = v.size() - 1; i < v.size(); j = i, ++i) {
                const Vec2 e = v[j] - v[i], w = p - v[i];
                const Vec2 b = w - e * std::clamp(glm::dot(w, e) / glm::dot(e, e), 0.0f, 1.0f);
                d = std::min(d, glm::dot(b, b));
                const bool c1 = p.y >= v[i].y, c2 = p.y<v[j].y, c3 = e.x * w.y> e.y * w.x;
                if ((c1 && c2 && c3) || (!c1 && !c2 && !c3)) s = -s;
            }
            return s * std::sqrt(d);
        },
        lo, hi);
}

Shape Shape::Segment(Vec2 a, Vec2 b, float width) {
    const float r = width * 0.5f;
    return Bounded(
        [a, b, r](Vec2 p) {
            const Vec2 pa = p - a, ba = b - a;
            // Clamping h to the ends gives round caps. The lower bound on the divisor lets a equal
            // b, which draws a dot of the given width.
            const float h = std::clamp(glm::dot(pa, ba) / std::max(glm::dot(ba, ba), 1e-6f), 0.0f, 1.0f);
            return glm::length(pa - ba * h) - r;
        },
        glm::min(a, b) - r, glm::max(a, b) + r);
}

Shape Shape::Star(Vec2 centre, int points, float outer, float inner, float rounding, float turnDegrees) {
    std::vector<Vec2> corners;
    const float turn = glm::radians(turnDegrees);
    for (int i = 0; i < points * 2; ++i) {
        // The corners are pulled in by the rounding and Grown pushes the edge out again, so the
        // tips still reach outer: with outer 10 and rounding 2, a corner at 8 ends in a round tip
        // at 10.
        const float r = (i % 2 == 0 ? outer : inner) - rounding;
        const float a = turn + static_cast<float>(i) * glm::pi<float>() / static_cast<float>(points);
        corners.push_back(centre + Vec2(std::sin(a), -std::cos(a)) * r);  // y down: first point up
    }
    return Polygon(std::move(corners)).Grown(rounding);
}

Shape Shape::Grown(float by) const {
    // A negative amount shrinks the shape but leaves the box as it was, which is merely larger
    // than needed.
    return Bounded([d = distance, by](Vec2 p) { return d(p) - by; }, min - std::max(by, 0.0f),
                   max + std::max(by, 0.0f));
}

Shape Shape::Moved(Vec2 by) const {
    return Bounded([d = distance, by](Vec2 p) { return d(p - by); }, min + by, max + by);
}

Shape Shape::Union(const Shape& other) const {
    return Bounded([a = distance, b = other.distance](Vec2 p) { return std::min(a(p), b(p)); },
                   glm::min(min, other.min), glm::max(max, other.max));
}

Shape Shape::Minus(const Shape& other) const {
    // Cutting away can only make the shape smaller, so its own box still holds.
    return Bounded([a = distance, b = other.distance](Vec2 p) { return std::max(a(p), -b(p)); }, min, max);
}

Shape Shape::Intersect(const Shape& other) const {
    // For shapes that do not overlap the box may come out inverted, and no pixel gets any
    // coverage.
    return Bounded([a = distance, b = other.distance](Vec2 p) { return std::max(a(p), b(p)); },
                   glm::max(min, other.min), glm::min(max, other.max));
}

Shape Shape::Ring(float width) const {
    const float half = width * 0.5f;
    // The band straddles the old edge, half of the width inside and half outside.
    return Bounded([d = distance, half](Vec2 p) { return std::abs(d(p)) - half; }, min - half, max + half);
}

Vec4 Paint::At(Vec2 p) const {
    switch (kind) {
        case Kind::Solid:
            return a;
        case Kind::Linear: {
            const Vec2 axis = to - from;
            // Projects p onto the line between the two points; beyond either end the clamp below
            // keeps the end colour.
            const float t = glm::dot(p - from, axis) / std::max(glm::dot(axis, axis), 1e-6f);
            return Mix(a, b, std::clamp(t, 0.0f, 1.0f));
        }
        case Kind::Radial: {
            // The distance between the two points serves as the radius at which colour b is
            // reached.
            const float t = glm::length(p - from) / std::max(glm::length(to - from), 1e-6f);
            return Mix(a, b, std::clamp(t, 0.0f, 1.0f));
        }
    }
    return a;
}

Canvas::Canvas(int width, int height)
    : width_(width), height_(height), pixels_(static_cast<std::size_t>(width) * height, Vec4(0)) {}

void Canvas::Over(int x, int y, Vec4 straight, float coverage) {
    // Takes a colour not yet multiplied by alpha and stores it multiplied: white at alpha 0.5 on
    // an empty pixel becomes 0.5 in all four channels. There is no bounds check, so callers must
    // clip x and y first.
    const float alpha = straight.a * coverage;
    if (alpha <= 0) return;
    Vec4& dst = pixels_[static_cast<std::size_t>(y) * width_ + x];
    dst = Vec4(Vec3(straight) * alpha, alpha) + dst * (1 - alpha);
}

void Canvas::Fill(const Shape& shape, const Paint& paint, float opacity) {
    // One pixel of margin, because a smooth edge reaches half a pixel beyond the shape; the limits
    // are also cut to the canvas.
    const int x0 = std::max(0, static_cast<int>(std::floor(shape.min.x)) - 1);
    const int y0 = std::max(0, static_cast<int>(std::floor(shape.min.y)) - 1);
    const int x1 = std::min(width_ - 1, static_cast<int>(std::ceil(shape.max.x)) + 1);
    const int y1 = std::min(height_ - 1, static_cast<int>(std::ceil(shape.max.y)) + 1);
    for (int y = y0; y <= y1; ++y)
        for (int x = x0; x <= x1; ++x) {
            const Vec2 p(static_cast<float>(x) + 0.5f, static_cast<float>(y) + 0.5f);
            // A pixel whose centre lies on the edge is half covered; half a pixel further in it is
            // full, half a pixel out it is empty.
            const float coverage = std::clamp(0.5f - shape.distance(p), 0.0f, 1.0f);
            if (coverage > 0) Over(x, y, paint.At(p), coverage * opacity);
        }
}

void Canvas::FillEach(const std::function<Vec4(Vec2)>& colourAt) {
    for (int y = 0; y < height_; ++y)
        for (int x = 0; x < width_; ++x)
            Over(x, y, colourAt({static_cast<float>(x) + 0.5f, static_cast<float>(y) + 0.5f}), 1);
}

void Canvas::Blob(const Shape& shape, const Paint& paint, Vec4 outline, float outlineWidth, float shadow) {
    // Painted from back to front. The outline is the whole grown shape rather than a ring, so no
    // gap shows through where the smooth edge of the fill blends into it.
    const Shape outer = shape.Grown(outlineWidth);
    if (shadow > 0) Fill(outer.Moved({0, shadow}), Paint::Solid({0.1f, 0.05f, 0.15f, 0.28f}));
    Fill(outer, Paint::Solid(outline));
    Fill(shape, paint);
}

void Canvas::Draw(const Canvas& other, Vec2 at, float opacity) {
    const int ox = static_cast<int>(std::lround(at.x)), oy = static_cast<int>(std::lround(at.y));
    for (int y = 0; y < other.height_; ++y)
        for (int x = 0; x < other.width_; ++x) {
            const int tx = ox + x, ty = oy + y;
            if (tx < 0 || ty < 0 || tx >= width_ || ty >= height_) continue;
            // The source is already multiplied by alpha, so opacity scales all four channels, and
            // Over, which would multiply again, is not used.
            const Vec4 src = other.At(x, y) * opacity;
            Vec4& dst = pixels_[static_cast<std::size_t>(ty) * width_ + tx];
            dst = src + dst * (1 - src.a);
        }
}

void Canvas::DrawClipped(const Canvas& other, Vec2 at, const Shape& clip) {
    const int ox = static_cast<int>(std::lround(at.x)), oy = static_cast<int>(std::lround(at.y));
    for (int y = 0; y < other.height_; ++y)
        for (int x = 0; x < other.width_; ++x) {
            const int tx = ox + x, ty = oy + y;
            if (tx < 0 || ty < 0 || tx >= width_ || ty >= height_) continue;
            // The clip is tested at the target pixel, so it is given in this canvas's coordinates
            // and does not move with the drawn picture.
            const float inside = std::clamp(
                0.5f - clip.distance({static_cast<float>(tx) + 0.5f, static_cast<float>(ty) + 0.5f}), 0.0f,
                1.0f);
            const Vec4 src = other.At(x, y) * inside;
            Vec4& dst = pixels_[static_cast<std::size_t>(ty) * width_ + tx];
            dst = src + dst * (1 - src.a);
        }
}

void Canvas::FillMask(const std::vector<float>& mask, int maskWidth, Vec2 at, const Paint& paint) {
    // Whole rows only: leftover values at the end of the mask are ignored, and a width of 0 draws
    // nothing.
    const int maskHeight = maskWidth > 0 ? static_cast<int>(mask.size()) / maskWidth : 0;
    const int ox = static_cast<int>(std::lround(at.x)), oy = static_cast<int>(std::lround(at.y));
    for (int y = 0; y < maskHeight; ++y)
        for (int x = 0; x < maskWidth; ++x) {
            const int tx = ox + x, ty = oy + y;
            if (tx < 0 || ty < 0 || tx >= width_ || ty >= height_) continue;
            const float m = mask[static_cast<std::size_t>(y) * maskWidth + x];
            if (m > 0)
                Over(tx, ty, paint.At({static_cast<float>(tx) + 0.5f, static_cast<float>(ty) + 0.5f}), m);
        }
}

Canvas Canvas::Halved() const {
    Canvas half(width_ / 2, height_ / 2);
    // Averaging multiplied colours keeps edges from darkening: one opaque red pixel and three
    // empty ones give pure red at a quarter of the alpha. With an odd size the last column or row
    // is dropped.
    for (int y = 0; y < half.height_; ++y)
        for (int x = 0; x < half.width_; ++x)
            half.Set(
                x, y,
                (At(2 * x, 2 * y) + At(2 * x + 1, 2 * y) + At(2 * x, 2 * y + 1) + At(2 * x + 1, 2 * y + 1)) *
                    0.25f);
    return half;
}

std::vector<std::uint8_t> Canvas::Rgba8() const {
    std::vector<std::uint8_t> out(pixels_.size() * 4);
    auto byte = [](float v) {
        return static_cast<std::uint8_t>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255));
    };
    for (std::size_t i = 0; i < pixels_.size(); ++i) {
        const Vec4 p = pixels_[i];
        const std::uint8_t a = byte(p.a);
        // A pixel that rounds to fully transparent keeps no colour, so such pixels compress alike.
        const Vec3 c = a == 0 ? Vec3(0) : Vec3(p) / p.a;
        out[i * 4 + 0] = a == 0 ? 0 : byte(c.r);
        out[i * 4 + 1] = a == 0 ? 0 : byte(c.g);
        out[i * 4 + 2] = a == 0 ? 0 : byte(c.b);
        out[i * 4 + 3] = a;
    }
    return out;
}

Vec4 Mix(Vec4 a, Vec4 b, float t) {
    return a + (b - a) * t;
}

Vec4 Shade(Vec4 colour, float amount) {
    // Positive amounts go towards white and negative ones towards black, with 1 or -1 reaching it;
    // alpha is kept.
    const Vec3 target = amount > 0 ? Vec3(1) : Vec3(0);
    return Vec4(glm::mix(Vec3(colour), target, std::abs(amount)), colour.a);
}

}  // namespace ew::assetgen
