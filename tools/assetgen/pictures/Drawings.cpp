/*
 * Paints props, badges and background effects onto a canvas by stacking signed distance shapes
 * from back to front. Later fills cover earlier ones, so the order of the calls inside a function
 * is part of the picture. Proportions come from the size argument, while outlines and fine details
 * are mostly multiples of s.u. Larger drawings reuse smaller ones: the chest places flat coins,
 * the crate potions, the bag a coin, and the coin a flame. Nothing is kept between calls except
 * what is on the canvas.
 */
#include "Drawings.h"

#include <algorithm>
#include <cmath>
#include <glm/gtc/constants.hpp>

namespace ew::assetgen {

namespace {

const Vec4 kWhite{1, 1, 1, 1};
const Vec4 kCork{0.72f, 0.5f, 0.3f, 1};
const Vec4 kGlass{0.9f, 0.96f, 1.0f, 1};
const Vec4 kWood{0.7f, 0.45f, 0.25f, 1};

// A teardrop standing on `bottom`, its tip bent a little to the side.
Shape Teardrop(Vec2 bottom, float height, float lean) {
    // For a height of 100 the round part has radius 33 and its centre 33 above the bottom, with
    // the tip 100 above. A positive lean moves the tip right. The triangle's lower corners lie
    // about 0.99 r from the centre, just inside the circle, so its sides run into the curve
    // without a notch.
    const float r = height * 0.33f;
    const Vec2 centre = bottom - Vec2(0, r);
    const Vec2 tip = bottom - Vec2(-lean * r, height);
    return Shape::Circle(centre, r).Union(
        Shape::Polygon({centre + Vec2(-r * 0.97f, -r * 0.2f), tip, centre + Vec2(r * 0.97f, -r * 0.2f)}));
}

}  // namespace

// The light comes from above: lighter at the top end, darker at the bottom. Callers with an
// upright gradient may pass 0 as x for both ends, because only the difference in y then counts.
Paint Face(Vec4 colour, Vec2 top, Vec2 bottom) {
    return Paint::Linear(top, bottom, Shade(colour, 0.2f), Shade(colour, -0.14f));
}

void Gloss(Canvas& c, const Shape& shape, Vec2 centre, Vec2 radii, float opacity) {
    // The ellipse may reach past the shape; the intersection keeps the highlight from spilling
    // over the outline.
    c.Fill(shape.Intersect(Shape::Ellipse(centre, radii)), Paint::Solid(kWhite), opacity);
}

void Coin(Canvas& c, const DrawStyle& s, Vec2 centre, float radius, Vec4 gold) {
    const Shape face = Shape::Circle(centre, radius);
    c.Blob(face, Face(gold, centre - Vec2(0, radius), centre + Vec2(0, radius)), s.outline, s.u, s.u);
    // The lower limit of 1.5 pixels keeps the engraved line visible on small coins.
    c.Fill(Shape::Circle(centre, radius * 0.76f).Ring(std::max(1.5f, s.u * 0.5f)),
           Paint::Solid(Shade(gold, -0.25f)));
    // The flame reaches from 0.42 radius below the centre to 0.53 above it, so it stays within the
    // ring at 0.76. Without an outline, and in darker golds, it looks stamped into the metal.
    Flame(c, s, centre + Vec2(0, radius * 0.42f), radius * 0.95f, Shade(gold, -0.28f), Shade(gold, -0.08f),
          false);
    Gloss(c, face, centre + Vec2(-radius * 0.35f, -radius * 0.42f), Vec2(radius * 0.45f, radius * 0.25f));
}

void FlatCoin(Canvas& c, const DrawStyle& s, Vec2 centre, float radius, float thickness, Vec4 gold) {
    const float ry = radius * 0.45f;
    // The centre is that of the upper face; the coin's thickness extends below it.
    const Shape top = Shape::Ellipse(centre, {radius, ry});
    // The box bridges the two ellipses at their widest points, giving the edge straight sides.
    const Shape side = Shape::Ellipse(centre + Vec2(0, thickness), {radius, ry})
                           .Union(Shape::Box(centre - Vec2(radius, 0), centre + Vec2(radius, thickness)));
    // Edge and face are painted as one shape first, so a single outline surrounds the coin. The
    // face then covers its part and leaves the dark edge showing below.
    c.Blob(side.Union(top), Paint::Solid(Shade(gold, -0.3f)), s.outline, s.u, s.u * 0.6f);
    c.Fill(top, Face(gold, centre - Vec2(0, ry), centre + Vec2(0, ry)));
    c.Fill(Shape::Ellipse(centre, {radius * 0.72f, ry * 0.72f}).Ring(std::max(1.2f, s.u * 0.4f)),
           Paint::Solid(Shade(gold, -0.22f)));
    Gloss(c, top, centre + Vec2(-radius * 0.35f, -ry * 0.35f), Vec2(radius * 0.35f, ry * 0.28f), 0.4f);
}

void Potion(Canvas& c, const DrawStyle& s, Vec2 bottom, float height, Vec4 liquid) {
    // For a height of 100 the body is a circle of radius 34 resting on the bottom, the neck ends
    // 84 above the bottom and the cork reaches the full 100.
    const float r = height * 0.34f;
    const Vec2 body = bottom - Vec2(0, r);
    const float neckHalf = r * 0.36f;
    const float neckTop = bottom.y - height * 0.84f;
    // The neck runs down to 0.6 r above the body's centre, where the circle is 0.8 r wide to each
    // side and the neck just 0.36 r, so the two join without a gap.
    const Shape neck =
        Shape::Box({body.x - neckHalf, neckTop}, {body.x + neckHalf, body.y - r * 0.6f}, s.u * 0.5f);
    const Shape lip = Shape::Box({body.x - neckHalf * 1.3f, neckTop - s.u * 0.2f},
                                 {body.x + neckHalf * 1.3f, neckTop + r * 0.18f}, s.u * 0.6f);
    const Shape glass = Shape::Circle(body, r).Union(neck).Union(lip);
    const Shape cork = Shape::Box({body.x - neckHalf * 0.9f, bottom.y - height},
                                  {body.x + neckHalf * 0.9f, neckTop + s.u * 0.4f}, s.u * 0.7f);
    // The cork goes first, so the glass lip covers its lower end and it appears to sit in the
    // neck.
    c.Blob(cork, Face(kCork, {0, bottom.y - height}, {0, neckTop}), s.outline, s.u, 0);
    c.Blob(glass, Paint::Solid(kGlass), s.outline, s.u, s.u);
    // The liquid fills the round body up to a little above its middle.
    const Shape inside = Shape::Circle(body, r - s.u * 0.9f);
    const Shape liquidShape =
        inside.Intersect(Shape::Box({body.x - r, body.y - r * 0.3f}, {body.x + r, body.y + r}));
    c.Fill(liquidShape, Face(liquid, body - Vec2(0, r * 0.3f), body + Vec2(0, r)));
    // A thin, lighter ellipse at the liquid's level shows its surface as if seen slightly from
    // above; clipping keeps it within the glass.
    c.Fill(inside.Intersect(Shape::Ellipse(body - Vec2(0, r * 0.3f), {r, r * 0.12f})),
           Paint::Solid(Shade(liquid, 0.35f)));
    c.Fill(Shape::Circle(body + Vec2(r * 0.3f, r * 0.25f), r * 0.1f), Paint::Solid(Shade(liquid, 0.45f)),
           0.8f);
    c.Fill(Shape::Circle(body + Vec2(r * 0.05f, r * 0.5f), r * 0.06f), Paint::Solid(Shade(liquid, 0.45f)),
           0.8f);
    // The reflections belong to the glass, so they are painted after the liquid.
    c.Fill(Shape::Ellipse(body + Vec2(-r * 0.5f, -r * 0.15f), {r * 0.13f, r * 0.34f}), Paint::Solid(kWhite),
           0.75f);
    c.Fill(Shape::Circle(body + Vec2(-r * 0.46f, r * 0.38f), r * 0.07f), Paint::Solid(kWhite), 0.6f);
}

void CoinBag(Canvas& c, const DrawStyle& s, Vec2 centre, float size, Vec4 cloth, Vec4 gold) {
    const Vec2 belly = centre + Vec2(0, size * 0.14f);
    // The polygon's lower corners lie inside the ellipse, so the belly narrows to the neck in one
    // outline.
    const Shape body =
        Shape::Ellipse(belly, {size * 0.42f, size * 0.34f})
            .Union(Shape::Polygon(
                {belly + Vec2(-size * 0.3f, -size * 0.1f), centre + Vec2(-size * 0.12f, -size * 0.3f),
                 centre + Vec2(size * 0.12f, -size * 0.3f), belly + Vec2(size * 0.3f, -size * 0.1f)}));
    const Shape ruffle =
        Shape::Ellipse(centre + Vec2(-size * 0.1f, -size * 0.38f), {size * 0.13f, size * 0.09f})
            .Union(Shape::Ellipse(centre + Vec2(size * 0.1f, -size * 0.38f), {size * 0.13f, size * 0.09f}));
    // The ruffle is painted before the body, which covers its lower edge where the two overlap.
    c.Blob(ruffle, Face(cloth, centre - Vec2(0, size * 0.47f), centre - Vec2(0, size * 0.29f)), s.outline,
           s.u, 0);
    c.Blob(body, Face(cloth, centre - Vec2(0, size * 0.3f), belly + Vec2(0, size * 0.34f)), s.outline, s.u,
           s.u);
    // The tie spans 0.33 to 0.25 size above the centre and so hides the seam between ruffle and
    // body, near 0.3.
    const Shape tie = Shape::Box(centre + Vec2(-size * 0.16f, -size * 0.33f),
                                 centre + Vec2(size * 0.16f, -size * 0.25f), s.u);
    c.Blob(tie, Paint::Solid(Shade(cloth, -0.35f)), s.outline, s.u * 0.7f, 0);
    Gloss(c, body, belly + Vec2(-size * 0.2f, -size * 0.15f), Vec2(size * 0.12f, size * 0.2f), 0.3f);
    Coin(c, s, belly + Vec2(0, size * 0.04f), size * 0.17f, gold);
}

void Chest(Canvas& c, const DrawStyle& s, Vec2 centre, float width, Vec4 body, Vec4 band, Vec4 gold,
           bool gems) {
    const float w = width * 0.5f, h = width * 0.55f;
    // This height is the line where the box front begins. Lid, treasure and front are all placed
    // from it, so moving it moves them together.
    const float rim = centre.y - h * 0.05f;
    // The open lid stands behind, its inside darker.
    const Shape lid =
        Shape::Box({centre.x - w * 0.96f, rim - h * 0.7f}, {centre.x + w * 0.96f, rim}, w * 0.3f);
    c.Blob(lid, Face(Shade(body, -0.2f), {0, rim - h * 0.7f}, {0, rim}), s.outline, s.u, 0);
    c.Fill(Shape::Box({centre.x - w * 0.78f, rim - h * 0.52f}, {centre.x + w * 0.78f, rim}, w * 0.2f),
           Paint::Solid(Shade(body, -0.5f)));
    // The heap of coins over the rim.
    Shape heap = Shape::Ellipse({centre.x, rim}, {w * 0.9f, h * 0.2f});
    // Five circles run from -0.7 w to 0.7 w. The middle one is raised 0.12 h above the rim and the
    // end ones 0.06 h, which makes a mound. Joining them before painting gives one outline around
    // the whole heap.
    for (int i = 0; i < 5; ++i) {
        const float t = static_cast<float>(i) / 4.0f - 0.5f;
        heap = heap.Union(
            Shape::Circle({centre.x + t * w * 1.4f, rim - h * (0.12f - std::abs(t) * 0.12f)}, w * 0.24f));
    }
    c.Blob(heap, Face(gold, {0, rim - h * 0.35f}, {0, rim + h * 0.1f}), s.outline, s.u, 0);
    // The middle coin lies 0.18 h above the rim and the outer two 0.1 h, following the mound.
    for (int i = 0; i < 3; ++i) {
        const float t = static_cast<float>(i) - 1.0f;
        FlatCoin(c, s, {centre.x + t * w * 0.5f, rim - h * 0.18f + std::abs(t) * h * 0.08f}, w * 0.17f,
                 s.u * 0.8f, gold);
    }
    if (gems) {
        const Vec4 colours[3] = {{0.95f, 0.2f, 0.3f, 1}, {0.2f, 0.8f, 0.45f, 1}, {0.25f, 0.55f, 1.0f, 1}};
        // Offsets from the middle of the rim, as fractions of w and h; a negative y is above the
        // rim.
        const Vec2 at[3] = {{-0.62f, -0.05f}, {0.1f, -0.35f}, {0.65f, -0.08f}};
        for (int i = 0; i < 3; ++i) {
            const Vec2 p = Vec2(centre.x, rim) + at[i] * Vec2(w, h);
            const float g = w * 0.13f;
            const Shape gem = Shape::Polygon(
                {p + Vec2(0, -g), p + Vec2(g * 0.8f, 0), p + Vec2(0, g * 1.1f), p + Vec2(-g * 0.8f, 0)});
            c.Blob(gem, Face(colours[i], p - Vec2(0, g), p + Vec2(0, g)), s.outline, s.u * 0.7f, 0);
            Gloss(c, gem, p + Vec2(-g * 0.3f, -g * 0.4f), Vec2(g * 0.3f, g * 0.3f), 0.6f);
        }
    }
    // Painted after the treasure, so the front hides whatever hangs below the rim and the heap
    // seems to lie inside.
    const Shape box = Shape::Box({centre.x - w, rim}, {centre.x + w, centre.y + h * 0.62f}, s.u * 1.5f);
    c.Blob(box, Face(body, {0, rim}, {0, centre.y + h * 0.62f}), s.outline, s.u, s.u);
    for (float x : {-0.62f, 0.62f})
        c.Fill(
            Shape::Box({centre.x + (x - 0.1f) * w, rim}, {centre.x + (x + 0.1f) * w, centre.y + h * 0.62f}),
            Paint::Solid(band));
    c.Fill(Shape::Box({centre.x - w, rim}, {centre.x + w, rim + h * 0.14f}), Paint::Solid(band));
    // The ring straddles the box's edge; the intersection keeps its inner part, so the trim does
    // not paint over the dark outline.
    c.Fill(box.Ring(s.u * 0.8f).Intersect(box), Paint::Solid(Shade(band, -0.2f)));
    const Shape plate =
        Shape::Box({centre.x - w * 0.16f, rim + h * 0.05f}, {centre.x + w * 0.16f, rim + h * 0.38f}, s.u);
    c.Blob(plate, Face(band, {0, rim}, {0, rim + h * 0.38f}), s.outline, s.u * 0.6f, 0);
    // The keyhole is a circle with a slot below it, in the outline colour so that it reads as a
    // hole.
    c.Fill(Shape::Circle({centre.x, rim + h * 0.18f}, w * 0.045f)
               .Union(Shape::Box({centre.x - w * 0.02f, rim + h * 0.18f},
                                 {centre.x + w * 0.02f, rim + h * 0.3f})),
           Paint::Solid(s.outline));
    Gloss(c, box, {centre.x - w * 0.55f, rim + h * 0.2f}, Vec2(w * 0.3f, h * 0.12f), 0.25f);
}

void PotionCrate(Canvas& c, const DrawStyle& s, Vec2 centre, float width, Vec4 liquid, int bottles) {
    const float w = width * 0.5f, h = width * 0.42f;
    const float rim = centre.y - h * 0.1f;
    // An odd bottle goes to the front: 5 bottles make 2 behind and 3 in front, and a single one
    // stands in front.
    const int back = bottles / 2, front = bottles - back;
    // The back row comes first so that the front row overlaps it.
    for (int row = 0; row < 2; ++row) {
        const int n = row == 0 ? back : front;
        for (int i = 0; i < n; ++i) {
            // Spreads a row evenly from -0.5 to 0.5; a lone bottle takes the middle, which also
            // avoids dividing by zero.
            const float t = n == 1 ? 0.0f : static_cast<float>(i) / static_cast<float>(n - 1) - 0.5f;
            // The rows are shifted in opposite directions, so bottles behind peep out between
            // those in front.
            const float x = centre.x + t * w * 1.25f + (row == 0 ? w * 0.08f : -w * 0.04f);
            Potion(c, s, {x, rim + h * (row == 0 ? 0.2f : 0.55f)}, width * 0.38f, liquid);
        }
    }
    // The crate's front stops below the bottles' shoulders, so their liquid shows above it.
    const float top = rim + width * 0.15f, bottom = centre.y + h * 0.9f;
    // For a width of 100 the front bottles end 23.1 below the rim and the crate starts 15 below
    // it, so painting the crate now hides their lowest 8.1 pixels.
    const Shape box = Shape::Box({centre.x - w, top}, {centre.x + w, bottom}, s.u);
    c.Blob(box, Face(kWood, {0, top}, {0, bottom}), s.outline, s.u, s.u);
    // Two grooves at one and two thirds of the height divide the front into three boards. Their
    // ends are drawn in by s.u because segments have round ends that extend further.
    for (int k = 1; k < 3; ++k) {
        const float y = top + (bottom - top) * static_cast<float>(k) / 3.0f;
        c.Fill(Shape::Segment({centre.x - w + s.u, y}, {centre.x + w - s.u, y}, s.u * 0.5f),
               Paint::Solid(Shade(kWood, -0.4f)));
    }
    // The upright battens follow the grooves so that they cover them where they cross.
    for (float x : {-0.82f, 0.82f})
        c.Fill(Shape::Box({centre.x + (x - 0.09f) * w, top}, {centre.x + (x + 0.09f) * w, bottom}),
               Paint::Solid(Shade(kWood, -0.2f)));
    // A round label in the liquid's colour with a drop on it.
    const Vec2 label(centre.x, (top + bottom) * 0.5f);
    const float lr = (bottom - top) * 0.36f;
    c.Blob(Shape::Circle(label, lr), Face(liquid, label - Vec2(0, lr), label + Vec2(0, lr)), s.outline,
           s.u * 0.7f, 0);
    // The drop is 1.1 lr tall and starts 0.55 lr below the label's centre, so it is centred on the
    // label.
    c.Fill(Teardrop(label + Vec2(0, lr * 0.55f), lr * 1.1f, 0), Paint::Solid({1, 1, 1, 0.9f}));
    Gloss(c, box, {centre.x - w * 0.5f, top + h * 0.12f}, Vec2(w * 0.35f, h * 0.08f), 0.25f);
}

void Flame(Canvas& c, const DrawStyle& s, Vec2 bottom, float height, Vec4 outer, Vec4 inner, bool outlined) {
    // The outer flame leans right and the inner one left, which keeps the flame from looking
    // stiff.
    const Shape shape = Teardrop(bottom, height, 0.35f);
    if (outlined)
        c.Blob(shape, Face(outer, bottom - Vec2(0, height), bottom), s.outline, s.u, s.u);
    else
        c.Fill(shape, Paint::Solid(outer));
    // For a height of 100 the inner flame spans from 6 to 61 above the bottom, leaving a border of
    // the outer colour around it.
    c.Fill(Teardrop(bottom - Vec2(0, height * 0.06f), height * 0.55f, -0.2f),
           Paint::Linear(bottom - Vec2(0, height * 0.6f), bottom, Shade(inner, 0.4f), inner));
}

void Sparkle(Canvas& c, Vec2 centre, float radius, Vec4 colour) {
    // The inner radius of about a quarter gives four thin spikes, and the slight rounding softens
    // their tips.
    c.Fill(Shape::Star(centre, 4, radius, radius * 0.26f, radius * 0.04f), Paint::Solid(colour));
}

// Colours the whole canvas, so it belongs before whatever should stand in front of it. The number
// of rays must be at least 1.
void Sunburst(Canvas& c, Vec2 centre, int rays, Vec4 a, Vec4 b, float turnDegrees) {
    const float w = static_cast<float>(c.width()), h = static_cast<float>(c.height());
    // The gradients end at 0.6 of the canvas diagonal. On a 300 by 400 canvas that is 300 pixels,
    // while the corners are 250 from the middle, so a centred burst is still shading at the
    // corners.
    const float far = std::sqrt(w * w + h * h) * 1.2f;
    const Paint back = Paint::Radial(centre, far * 0.5f, Shade(a, 0.25f), a);
    const Paint ray = Paint::Radial(centre, far * 0.5f, Shade(b, 0.25f), b);
    // Rays and gaps alternate, so a full turn holds twice as many sectors as rays: 12 rays are 15
    // degrees wide each.
    const float step = glm::pi<float>() / static_cast<float>(rays);  // one ray, or one gap, wide
    const float turn = glm::radians(turnDegrees);
    // Ray i covers the angles from turn + 2i steps to turn + (2i + 1) steps; each pixel is shaded by
    // how far (in pixels along its circle) it lies from the nearest edge, for smooth edges.
    c.FillEach([&](Vec2 p) {
        const Vec2 d = p - centre;
        const float r = glm::length(d);
        const float u = (std::atan2(d.y, d.x) - turn) / step;
        // Angles can be negative, and floor, unlike a cast, keeps the part within 0 to 1 for them.
        // The number of sectors is even, so rays and gaps still alternate correctly where the
        // angle jumps from pi to -pi.
        const float whole = std::floor(u), part = u - whole;
        const bool inRay = static_cast<long>(whole) % 2 == 0;
        // An angle times the radius is a length along the circle: with 12 rays, a quarter of a
        // sector at radius 100 is 0.25 * 0.262 * 100, about 6.5 pixels.
        const float edge = std::min(part, 1 - part) * step * r;
        // Coverage is 0.5 on the edge, 1 from half a pixel inside the ray and 0 from half a pixel
        // outside. At the very centre it tends to 0.5, so the sectors blend there.
        const float cover = std::clamp(0.5f + (inRay ? edge : -edge), 0.0f, 1.0f);
        return Mix(back.At(p), ray.At(p), cover);
    });
}

void StarBadge(Canvas& c, const DrawStyle& s, Vec2 centre, float radius, Vec4 colour) {
    // An inner radius of half the outer one makes a plump star with room for the gloss.
    const Shape star = Shape::Star(centre, 5, radius, radius * 0.5f, radius * 0.12f);
    c.Blob(star, Face(colour, centre - Vec2(0, radius), centre + Vec2(0, radius)), s.outline, s.u,
           s.u * 0.7f);
    Gloss(c, star, centre + Vec2(-radius * 0.25f, -radius * 0.35f), Vec2(radius * 0.35f, radius * 0.25f),
          0.4f);
}

void Padlock(Canvas& c, const DrawStyle& s, Vec2 centre, float size, Vec4 metal) {
    const float w = size * 0.36f;
    // The corner radius is half the box's width, so the top is a half circle. The ring turns that
    // outline into a bar, and cutting it off at the centre's height leaves an upside-down U.
    const Shape shackle =
        Shape::Box({centre.x - w * 0.7f, centre.y - size * 0.5f},
                   {centre.x + w * 0.7f, centre.y + size * 0.1f}, w * 0.7f)
            .Ring(size * 0.12f)
            .Intersect(Shape::Box({centre.x - size, centre.y - size}, {centre.x + size, centre.y}));
    c.Blob(shackle, Paint::Solid(Shade(metal, -0.1f)), s.outline, s.u, 0);
    const Shape body = Shape::Box({centre.x - w, centre.y - size * 0.05f},
                                  {centre.x + w, centre.y + size * 0.5f}, s.u * 1.4f);
    // The body starts 0.05 size above the cut and is painted later, so it covers the open ends of
    // the shackle.
    c.Blob(body, Face(metal, {0, centre.y}, {0, centre.y + size * 0.5f}), s.outline, s.u, s.u * 0.7f);
    c.Fill(Shape::Circle({centre.x, centre.y + size * 0.17f}, size * 0.07f)
               .Union(Shape::Box({centre.x - size * 0.03f, centre.y + size * 0.17f},
                                 {centre.x + size * 0.03f, centre.y + size * 0.33f})),
           Paint::Solid(s.outline));
    Gloss(c, body, {centre.x - w * 0.45f, centre.y + size * 0.08f}, Vec2(w * 0.35f, size * 0.08f), 0.4f);
}

}  // namespace ew::assetgen
