/*
 * Draws the screen pictures, each on a new transparent Canvas that is returned by value. Sizes and
 * positions are mostly fractions of the canvas, and Scaled fits the stroke unit s.u to the
 * picture, so one recipe serves many resolutions. Later fills cover earlier ones, which makes the
 * order of calls the layering: shadow and outline, then body, then details. Rays are painted on a
 * canvas of their own and copied through a shape, which gives them its outline.
 */
#include "UiPictures.h"

#include <cmath>

namespace ew::assetgen {

namespace {

const Vec4 kWhite{1, 1, 1, 1};
const Vec4 kCream{1, 0.97f, 0.9f, 1};

// The style scaled to a picture of `size` pixels (the recipe's outline is for 256).
DrawStyle Scaled(const PicturesRecipe& r, float size) {
    DrawStyle s = r.style;
    // The floor keeps strokes visible in small pictures: a unit of 6 becomes 3 at 128 pixels, but
    // at 32 pixels 1.5 is used instead of 0.75.
    s.u = std::max(1.5f, r.style.u * size / 256.0f);
    return s;
}

float F(int v) {
    return static_cast<float>(v);
}

// Sparkles scattered by a fixed pattern (no random numbers: the same picture every run).
void Sparkles(Canvas& c, Vec2 centre, float radius, float size, Vec4 colour, int count) {
    for (int i = 0; i < count; ++i) {
        const float a = static_cast<float>(i) * 2.39996f;  // the golden angle spreads them evenly
        // Distances run from 0.55 to 1 times the radius, which leaves the middle free for the main
        // figure, and sizes from 0.5 to 1 times `size`. Sparkle 0 sits straight to the right at
        // 0.55 radius with 0.65 of the size.
        const float d = radius * (0.55f + 0.45f * std::fmod(static_cast<float>(i) * 0.618f, 1.0f));
        const float s = size * (0.5f + 0.5f * std::fmod(static_cast<float>(i) * 0.37f + 0.3f, 1.0f));
        Sparkle(c, centre + Vec2(std::cos(a), std::sin(a)) * d, s, colour);
    }
}

// A rounded card with a border, filled with the look's gradient and rays.
void RayCard(Canvas& c, const DrawStyle& s, const Look& look, Vec2 centre, float corner) {
    const float w = F(c.width()), h = F(c.height());
    // The margins leave room for what is drawn around the card. The outline adds one unit on each
    // side and the shadow moves one further down, so both end half a unit inside the canvas: h -
    // 2.5u + u + u = h - 0.5u.
    const Shape card = Shape::Box({s.u * 1.5f, s.u * 1.5f}, {w - s.u * 1.5f, h - s.u * 2.5f}, corner);
    Canvas rays(c.width(), c.height());
    Sunburst(rays, centre, 14, look.color, Shade(look.color, 0.18f));
    // The tint covers the whole canvas, corners included; the clipped copy below cuts it to the
    // card together with the rays.
    rays.Fill(Shape::Box({0, 0}, {w, h}),
              Paint::Radial(centre, std::max(w, h) * 0.75f, Vec4(1, 1, 1, 0.35f),
                            Vec4(look.color2.r, look.color2.g, look.color2.b, 0.55f)));
    // The shadow goes first, then the outline as a larger card, and the rays cover all of it but
    // the rim. The light ring comes last, because the rays would hide it.
    c.Fill(card.Grown(s.u).Moved({0, s.u}), Paint::Solid({0.1f, 0.05f, 0.15f, 0.3f}));
    c.Fill(card.Grown(s.u), Paint::Solid(s.outline));
    c.DrawClipped(rays, {0, 0}, card);
    c.Fill(card.Grown(-s.u * 1.2f).Ring(s.u * 0.8f), Paint::Solid(Shade(look.color, 0.55f)), 0.8f);
}

}  // namespace

Canvas RarityStrip(const PicturesRecipe& r, int tier, int scale) {
    // `tier` counts from zero, and at() throws for one the recipe doesn't have. Tier 2 at scale 2
    // gives 3 stars on 720 by 240 pixels.
    const Look& look = r.tiers.at(static_cast<std::size_t>(tier));
    const int stars = tier + 1;
    Canvas c(stars * 120 * scale, 120 * scale);
    const float h = F(c.height()), w = F(c.width());
    const DrawStyle s = Scaled(r, h * 1.4f);
    // The strip takes the middle 60 percent of the height, and its corner radius is half of that,
    // so its ends are half circles.
    const Shape strip = Shape::Box({s.u * 1.5f, h * 0.2f}, {w - s.u * 1.5f, h * 0.8f}, h * 0.3f);
    c.Blob(strip, Face(look.color, {0, h * 0.2f}, {0, h * 0.8f}), s.outline, s.u, s.u);
    Gloss(c, strip, {w * 0.5f, h * 0.3f}, {w * 0.48f, h * 0.12f}, 0.3f);
    // Each star sits in the middle of its own 120-unit cell: at scale 2 the second one is at 1.5 *
    // 240 = 360 pixels.
    for (int i = 0; i < stars; ++i)
        StarBadge(c, s, {(static_cast<float>(i) + 0.5f) * 120.0f * static_cast<float>(scale), h * 0.5f},
                  h * 0.35f, Shade(r.gold, 0.1f));
    // Only the four-star strip sparkles; the test is for that exact index and not for the highest
    // tier in the recipe.
    if (tier == 3) Sparkles(c, {w * 0.5f, h * 0.5f}, w * 0.5f, h * 0.1f, kWhite, 6);
    return c;
}

Canvas LockBackground(const PicturesRecipe& r, const Look& tier, int width, int height) {
    Canvas c(width, height);
    const DrawStyle s = Scaled(r, F(width));
    // Rays and sparkles share a centre above the middle, at 42 percent of the height, so both
    // surround the upper part of the figure.
    RayCard(c, s, tier, {F(width) * 0.5f, F(height) * 0.42f}, F(width) * 0.08f);
    // The spot the figure stands on.
    c.Fill(Shape::Ellipse({F(width) * 0.5f, F(height) * 0.88f}, {F(width) * 0.34f, F(height) * 0.04f}),
           Paint::Solid({0.1f, 0.05f, 0.15f, 0.25f}));
    Sparkles(c, {F(width) * 0.5f, F(height) * 0.42f}, F(width) * 0.42f, F(width) * 0.04f, Vec4(1, 1, 1, 0.8f),
             7);
    return c;
}

Canvas UnlockBackground(const PicturesRecipe& r, const Look& look, int size) {
    Canvas c(size, size);
    const float n = F(size);
    const Vec2 centre(n * 0.5f, n * 0.5f);
    Canvas rays(size, size);
    Sunburst(rays, centre, 16, look.color, Shade(look.color, 0.25f), 4);
    // The outer colour has alpha 0, so the tint is strongest at the centre and leaves the plain
    // rays towards the edge.
    rays.Fill(Shape::Box({0, 0}, {n, n}),
              Paint::Radial(centre, n * 0.5f, Vec4(1, 1, 0.9f, 0.85f),
                            Vec4(look.color2.r, look.color2.g, look.color2.b, 0)));
    // Round, fading out to the edge, so it sits on any panel.
    const Shape disc = Shape::Circle(centre, n * 0.49f);
    c.DrawClipped(rays, {0, 0}, disc);
    c.Fill(disc.Ring(n * 0.02f), Paint::Solid(Shade(look.color, 0.5f)), 0.8f);
    // The sparkles' centres stay within 0.42 of the size, inside the disc's radius of 0.49. They
    // are drawn after the clipped copy, so the disc doesn't cut them.
    Sparkles(c, centre, n * 0.42f, n * 0.035f, Shade(r.gold, 0.7f), 9);
    return c;
}

Canvas ModePicture(const PicturesRecipe& r, const ModeLook& mode, const PictureFont& font, int size) {
    Canvas c(size, size);
    const float n = F(size);
    const DrawStyle s = Scaled(r, n * 0.8f);
    const Shape badge = Shape::Box({n * 0.06f, n * 0.06f}, {n * 0.94f, n * 0.92f}, n * 0.16f);
    c.Blob(badge, Face(mode.color, {0, n * 0.06f}, {0, n * 0.92f}), s.outline, s.u, s.u);
    Canvas rays(size, size);
    // One ray colour is fully transparent and the other a faint white, so the badge's gradient
    // shows through both.
    Sunburst(rays, {n * 0.5f, n * 0.42f}, 10, Vec4(1, 1, 1, 0), Vec4(1, 1, 1, 0.14f));
    c.DrawClipped(rays, {0, 0}, badge);
    Gloss(c, badge, {n * 0.35f, n * 0.14f}, {n * 0.3f, n * 0.07f}, 0.3f);
    const Vec4 fireOut{1.0f, 0.45f, 0.12f, 1}, fireIn{1.0f, 0.85f, 0.3f, 1};
    // Any symbol other than "flame" and "hanger" gets the versus picture, so a misspelt one shows
    // up as that instead of failing.
    if (mode.symbol == "flame") {
        Flame(c, s, {n * 0.5f, n * 0.7f}, n * 0.55f, fireOut, fireIn);
    } else if (mode.symbol == "hanger") {
        const Vec2 hook(n * 0.5f, n * 0.2f);
        // The box ends at the height of the circle's centre, 0.25 of the size, so only the upper
        // half of the ring is left as the hook.
        c.Fill(Shape::Circle(hook + Vec2(0, n * 0.05f), n * 0.06f)
                   .Ring(n * 0.03f)
                   .Intersect(Shape::Box({0, 0}, {n, hook.y + n * 0.05f})),
               Paint::Solid(s.outline));
        // The corners mirror each other around x = 0.5, such as 0.36 and 0.64 at the neck, with
        // the collar's dip at 0.5 between them. A change on one side needs its partner changed
        // too.
        const Shape shirt = Shape::Polygon({{n * 0.36f, n * 0.3f},
                                            {n * 0.2f, n * 0.38f},
                                            {n * 0.16f, n * 0.52f},
                                            {n * 0.3f, n * 0.54f},
                                            {n * 0.31f, n * 0.74f},
                                            {n * 0.69f, n * 0.74f},
                                            {n * 0.7f, n * 0.54f},
                                            {n * 0.84f, n * 0.52f},
                                            {n * 0.8f, n * 0.38f},
                                            {n * 0.64f, n * 0.3f},
                                            {n * 0.5f, n * 0.36f}});
        c.Blob(shirt.Grown(n * 0.015f), Face(mode.color2, {0, n * 0.3f}, {0, n * 0.74f}), s.outline, s.u,
               s.u);
        Flame(c, s, {n * 0.5f, n * 0.64f}, n * 0.2f, fireOut, fireIn, false);
        // The three bars of the hanger are joined into one shape and filled once, after the shirt,
        // so they lie on top of it.
        c.Fill(Shape::Segment({n * 0.28f, n * 0.32f}, hook + Vec2(0, n * 0.08f), n * 0.035f)
                   .Union(Shape::Segment({n * 0.72f, n * 0.32f}, hook + Vec2(0, n * 0.08f), n * 0.035f))
                   .Union(Shape::Segment({n * 0.28f, n * 0.32f}, {n * 0.72f, n * 0.32f}, n * 0.035f)),
               Paint::Solid(Shade(mode.color2, -0.55f)));
    } else {
        Flame(c, s, {n * 0.3f, n * 0.66f}, n * 0.42f, {1.0f, 0.35f, 0.25f, 1}, fireIn);
        Flame(c, s, {n * 0.7f, n * 0.66f}, n * 0.42f, {0.3f, 0.55f, 1.0f, 1}, {0.7f, 0.95f, 1.0f, 1});
        // The letters come after both flames, since they overlap the space between them.
        font.DrawCentred(c, "VS", {n * 0.5f, n * 0.47f}, n * 0.3f,
                         Paint::Linear({0, n * 0.35f}, {0, n * 0.6f}, kWhite, r.gold), s.outline, s.u * 1.2f);
    }
    // The name is drawn last for every symbol, so no symbol can cover it.
    font.DrawCentred(c, mode.name, {n * 0.5f, n * 0.82f}, n * 0.13f, Paint::Solid(kWhite), s.outline,
                     s.u * 0.9f);
    return c;
}

Canvas BonusCellPicture(const PicturesRecipe& r, const BonusPicture& bonus, const Canvas* portrait,
                        int size) {
    Canvas c(size, size);
    const float n = F(size);
    const DrawStyle s = Scaled(r, n);
    // Every look but "blue" gives the red liquid; only potions and crates use it.
    const Vec4 liquid = bonus.look == "blue" ? r.blue : r.red;
    if (bonus.kind == "coins") {
        if (bonus.count == 1) {
            Coin(c, s, {n * 0.5f, n * 0.5f}, n * 0.36f, r.gold);
        } else {
            // A stack, and for bigger amounts a second one and a coin standing in front.
            const int stacks = bonus.count >= 5 ? 2 : 1;
            const int high = bonus.count >= 5 ? 4 : 3;
            for (int k = 0; k < stacks; ++k) {
                const Vec2 base = stacks == 1 ? Vec2(n * 0.42f, n * 0.72f)
                                              : Vec2(n * (0.34f + 0.3f * static_cast<float>(k)),
                                                     n * (0.66f + 0.06f * static_cast<float>(k)));
                // Coins are laid from the bottom up, so each covers part of the one below. The
                // second stack is one coin lower and drawn later, which puts it in front.
                for (int i = 0; i < high - k; ++i)
                    FlatCoin(c, s, base - Vec2(0, static_cast<float>(i) * n * 0.1f), n * 0.2f, n * 0.07f,
                             r.gold);
            }
            Coin(c, s, {n * (stacks == 1 ? 0.66f : 0.7f), n * 0.7f}, n * 0.17f, r.gold);
        }
    } else if (bonus.kind == "bag") {
        CoinBag(c, s, {n * 0.5f, n * 0.48f}, n * 0.8f, {0.78f, 0.6f, 0.4f, 1}, r.gold);
        FlatCoin(c, s, {n * 0.2f, n * 0.84f}, n * 0.1f, n * 0.04f, r.gold);
        FlatCoin(c, s, {n * 0.82f, n * 0.82f}, n * 0.1f, n * 0.04f, r.gold);
    } else if (bonus.kind == "chest") {
        const Vec4 wood{0.7f, 0.42f, 0.22f, 1}, iron{0.45f, 0.47f, 0.52f, 1};
        // A look that is neither "wood" nor "silver" gets the gold body and red band. The last
        // argument of Chest is true for exactly "gold", though, so other looks differ there.
        const Vec4 body = bonus.look == "wood" ? wood : bonus.look == "silver" ? r.silver : r.gold;
        const Vec4 band = bonus.look == "wood"     ? iron
                          : bonus.look == "silver" ? Vec4(0.3f, 0.4f, 0.7f, 1)
                                                   : Vec4(0.75f, 0.15f, 0.2f, 1);
        Chest(c, s, {n * 0.5f, n * 0.52f}, n * 0.8f, body, band, r.gold, bonus.look == "gold");
        if (bonus.look != "wood") Sparkles(c, {n * 0.5f, n * 0.42f}, n * 0.44f, n * 0.05f, kWhite, 4);
    } else if (bonus.kind == "potions") {
        if (bonus.count == 1) {
            Potion(c, s, {n * 0.5f, n * 0.9f}, n * 0.8f, liquid);
        } else {
            // The back row is filled first and the rest stands in front: 3 potions make 2 and 1, 5
            // make 3 and 2. With 5, the back ones are at 0.25, 0.5 and 0.75 and the front ones at
            // 0.36 and 0.64, in the gaps.
            const int back = bonus.count >= 5 ? 3 : 2;
            const int front = bonus.count - back;
            for (int i = 0; i < back; ++i) {
                const float t = back == 1 ? 0.5f : static_cast<float>(i) / static_cast<float>(back - 1);
                Potion(c, s, {n * (0.25f + 0.5f * t), n * 0.72f}, n * 0.52f, liquid);
            }
            for (int i = 0; i < front; ++i) {
                // A single potion has no span to spread over; the test avoids dividing by zero and
                // centres it.
                const float t = front == 1 ? 0.5f : static_cast<float>(i) / static_cast<float>(front - 1);
                Potion(c, s, {n * (front == 1 ? 0.5f : 0.36f + 0.28f * t), n * 0.93f}, n * 0.56f, liquid);
            }
        }
    } else if (bonus.kind == "crate") {
        PotionCrate(c, s, {n * 0.5f, n * 0.57f}, n * 0.86f, liquid, bonus.count);
    } else if (portrait) {
        // A ticket of the character: its portrait in a round frame of rays, with a star.
        const Vec2 centre(n * 0.5f, n * 0.5f);
        const Shape disc = Shape::Circle(centre, n * 0.42f);
        const Look pink{"chara", {0.95f, 0.35f, 0.75f, 1}, {0.7f, 0.2f, 0.6f, 1}};
        Canvas rays(size, size);
        Sunburst(rays, centre, 12, pink.color, Shade(pink.color, 0.3f));
        c.Fill(disc.Grown(s.u).Moved({0, s.u}), Paint::Solid({0.1f, 0.05f, 0.15f, 0.28f}));
        c.Fill(disc.Grown(s.u), Paint::Solid(s.outline));
        c.DrawClipped(rays, {0, 0}, disc);
        // Half the portrait's size is taken off the centre: a 160-pixel portrait in a 200-pixel
        // cell starts at 20. A larger one starts at a negative offset, and the disc trims it.
        c.DrawClipped(*portrait, Vec2(n * 0.5f) - Vec2(F(portrait->width()), F(portrait->height())) * 0.5f,
                      disc);
        c.Fill(disc.Grown(-s.u * 0.6f).Ring(s.u * 0.8f), Paint::Solid(Shade(pink.color, 0.6f)));
        StarBadge(c, s, {n * 0.8f, n * 0.2f}, n * 0.14f, r.gold);
    }
    return c;
}

Canvas BonusWindowBackground(const PicturesRecipe& r, const Look& look, int width, int height) {
    Canvas c(width, height);
    // Stroke, corner and sparkles follow the shorter side, so a wide window gets no heavier border
    // than a square one of its height.
    const DrawStyle s = Scaled(r, F(std::min(width, height)));
    RayCard(c, s, look, {F(width) * 0.5f, F(height) * 0.45f}, F(std::min(width, height)) * 0.1f);
    Sparkles(c, {F(width) * 0.5f, F(height) * 0.45f}, F(std::min(width, height)) * 0.45f,
             F(std::min(width, height)) * 0.04f, kWhite, 10);
    return c;
}

Canvas CoinIcon(const PicturesRecipe& r, int size) {
    Canvas c(size, size);
    // The stroke is chosen as for a picture of 70 percent of the size, which makes the icon's
    // lines finer unless the floor in Scaled applies.
    Coin(c, Scaled(r, F(size) * 0.7f), {F(size) * 0.5f, F(size) * 0.47f}, F(size) * 0.4f, r.gold);
    return c;
}

Canvas PotionIcon(const PicturesRecipe& r, Vec4 liquid, int size) {
    Canvas c(size, size);
    Potion(c, Scaled(r, F(size) * 0.7f), {F(size) * 0.5f, F(size) * 0.92f}, F(size) * 0.84f, liquid);
    return c;
}

Canvas ButtonPicture(const PicturesRecipe& r, const Look& look, int width, int height) {
    Canvas c(width, height);
    const float w = F(width), h = F(height);
    const DrawStyle s = Scaled(r, h * 1.6f);
    const float lip = h * 0.1f;
    const Shape face =
        Shape::Box({s.u * 1.5f, s.u * 1.5f}, {w - s.u * 1.5f, h - s.u * 1.5f - lip}, h * 0.32f);
    // Face and lip are joined before the outline is grown, so one line runs around both and none
    // separates them.
    const Shape whole = face.Union(face.Moved({0, lip}));
    c.Fill(whole.Grown(s.u), Paint::Solid(s.outline));
    // The lip is the same shape moved down and drawn first; the face then hides all but its lowest
    // part. At a height of 100 a strip of 10 pixels shows.
    c.Fill(face.Moved({0, lip}), Paint::Solid(look.color2));
    c.Fill(face, Face(look.color, {0, 0}, {0, h - lip}));
    Gloss(c, face, {w * 0.5f, h * 0.22f}, {w * 0.44f, h * 0.13f}, 0.35f);
    return c;
}

Canvas PanelFrame(const PicturesRecipe& r, Vec4 fill, Vec4 border, int width, int height, float corner) {
    Canvas c(width, height);
    const float w = F(width), h = F(height);
    const DrawStyle s = Scaled(r, std::min(w, h));
    const Shape outer = Shape::Box({s.u, s.u}, {w - s.u, h - s.u * 2}, corner);
    // The border is 2.2 units wide. The darker edge takes the inner 0.6 of that and must be filled
    // before the inside, which covers the rest of it.
    const Shape inner = outer.Grown(-s.u * 2.2f);
    c.Blob(outer, Face(border, {0, 0}, {0, h}), s.outline, s.u, s.u);
    c.Fill(inner.Grown(s.u * 0.6f), Paint::Solid(Shade(border, -0.35f)));
    c.Fill(inner, Paint::Linear({0, 0}, {0, h}, Shade(fill, 0.1f), fill));
    Gloss(c, outer.Ring(s.u * 2.2f), {w * 0.3f, h * 0.05f}, {w * 0.3f, h * 0.05f}, 0.4f);
    return c;
}

Canvas AppIcon(const PicturesRecipe& r, int size) {
    Canvas c(size, size);
    const float n = F(size);
    const DrawStyle s = Scaled(r, n * 0.7f);
    // The tile reaches the canvas edges without outline or margin; only its rounded corners stay
    // transparent.
    const Shape tile = Shape::Box({0, 0}, {n, n}, n * 0.2f);
    Canvas back(size, size);
    Sunburst(back, {n * 0.5f, n * 0.58f}, 12, {0.98f, 0.45f, 0.2f, 1}, {1.0f, 0.58f, 0.28f, 1}, 7);
    back.Fill(Shape::Box({0, 0}, {n, n}),
              Paint::Radial({n * 0.5f, n * 0.58f}, n * 0.7f, Vec4(1, 0.95f, 0.7f, 0.6f),
                            Vec4(0.7f, 0.15f, 0.25f, 0.6f)));
    c.DrawClipped(back, {0, 0}, tile);
    c.Fill(Shape::Ellipse({n * 0.5f, n * 0.84f}, {n * 0.3f, n * 0.06f}),
           Paint::Solid({0.3f, 0.05f, 0.1f, 0.35f}));
    Flame(c, s, {n * 0.5f, n * 0.84f}, n * 0.7f, {1.0f, 0.4f, 0.1f, 1}, {1.0f, 0.9f, 0.4f, 1});
    // Two eyes make the flame a little walker.
    for (float x : {0.44f, 0.56f}) {
        c.Fill(Shape::Ellipse({n * x, n * 0.66f}, {n * 0.028f, n * 0.045f}), Paint::Solid(s.outline));
        c.Fill(Shape::Circle({n * x - n * 0.008f, n * 0.65f}, n * 0.01f), Paint::Solid(kWhite));
    }
    c.Fill(Shape::Segment({n * 0.47f, n * 0.74f}, {n * 0.53f, n * 0.74f}, n * 0.02f),
           Paint::Solid(s.outline));
    Sparkles(c, {n * 0.5f, n * 0.45f}, n * 0.4f, n * 0.045f, kCream, 5);
    return c;
}

}  // namespace ew::assetgen
