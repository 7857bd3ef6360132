#pragma once
// The pieces every 2D picture is drawn from, in one friendly style: flat colours with a gentle
// top-to-bottom gradient, a dark rounded outline, a soft shadow below and a white gloss on the
// upper left. Sizes are in pixels of the canvas; `u` is the outline width the piece is drawn with.
#include "Canvas.h"

namespace ew::assetgen {

struct DrawStyle {
    Vec4 outline{0.18f, 0.13f, 0.22f, 1};
    float u = 6;  // outline width; shadows and glosses scale with it
};

// A colour's face paint: lighter at the top of the box, darker at the bottom.
Paint Face(Vec4 colour, Vec2 top, Vec2 bottom);

// A white gloss ellipse over the upper left of a shape's box, clipped to the shape.
void Gloss(Canvas& c, const Shape& shape, Vec2 centre, Vec2 radii, float opacity = 0.35f);

// A coin seen from the front, with an embossed flame.
void Coin(Canvas& c, const DrawStyle& s, Vec2 centre, float radius, Vec4 gold);
// A coin lying flat (seen from above at a slant), `thickness` pixels high, for stacks and piles.
void FlatCoin(Canvas& c, const DrawStyle& s, Vec2 centre, float radius, float thickness, Vec4 gold);
// A round flask with a cork, filled with liquid of that colour; `height` is the whole bottle.
void Potion(Canvas& c, const DrawStyle& s, Vec2 bottom, float height, Vec4 liquid);
// A sack tied at the neck, with a coin on it.
void CoinBag(Canvas& c, const DrawStyle& s, Vec2 centre, float size, Vec4 cloth, Vec4 gold);
// An open chest filled with coins: body and lid colour, band colour, and whether gems sit on top.
void Chest(Canvas& c, const DrawStyle& s, Vec2 centre, float width, Vec4 body, Vec4 band, Vec4 gold,
           bool gems);
// A wooden crate holding potions whose corks show above its rim.
void PotionCrate(Canvas& c, const DrawStyle& s, Vec2 centre, float width, Vec4 liquid, int bottles);
// A flame (the game's emblem): outer colour and inner colour.
void Flame(Canvas& c, const DrawStyle& s, Vec2 bottom, float height, Vec4 outer, Vec4 inner,
           bool outlined = true);
// A four-pointed sparkle.
void Sparkle(Canvas& c, Vec2 centre, float radius, Vec4 colour);
// Rays from a centre over the whole canvas, alternating two colours.
void Sunburst(Canvas& c, Vec2 centre, int rays, Vec4 a, Vec4 b, float turnDegrees = 0);
// A five-pointed star with outline.
void StarBadge(Canvas& c, const DrawStyle& s, Vec2 centre, float radius, Vec4 colour);
// A padlock.
void Padlock(Canvas& c, const DrawStyle& s, Vec2 centre, float size, Vec4 metal);

}  // namespace ew::assetgen
