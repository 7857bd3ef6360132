// Burnable blocks and what fire lights: plain, spreading, ice and non-burning blocks, furniture, the
// fireplace, candles, the birdcage and the breakable vase. Blocks are one unit on a side, centred on
// their origin, so the stage scales them; furniture stands on its origin. Fronts face -Z (the camera).
#include <cmath>

#include "PropModel.h"

namespace ew::assetgen {

namespace {

// A crate of planks: a bevelled body with slats across the front and the back.
PropModel Crate(const PropPalette& pal, const std::string& key, const std::string& name,
                const std::string& body, const std::string& slat) {
    PropModel p(key, name);
    MeshBuilder m;
    // The palette call adds the colour to this model and returns its material index. That index
    // has meaning in this model alone, so the mesh must end up in the same p.
    m.SetMaterial(pal(p.model, body)).BevelBox({0, 0, 0}, {1, 1, 1}, 0.06f);
    m.SetMaterial(pal(p.model, slat));
    // The slats are 0.03 deep around 0.51, so they run from 0.495 to 0.525: sunk 0.005 into the
    // body, which leaves no gap, and standing 0.025 proud of it.
    for (float z : {-0.51f, 0.51f}) {
        for (float y : {-0.3f, 0.3f}) m.Box({0, y, z}, {0.92f, 0.12f, 0.03f});
        m.SetTransform(Place({0, 0, z}, {0, 0, 45})).Box({0, 0, 0}, {1.1f, 0.1f, 0.03f});
        // Without the reset, the level slats of the next face would be drawn with this face's 45
        // degree turn and offset.
        m.ResetTransform();
    }
    p.RootMesh(m);
    return p;
}

PropModel SpreadBlock(const PropPalette& pal) {
    PropModel p("Stage/FireBlockSpread", "FireBlockSpread");
    MeshBuilder m;
    m.SetMaterial(pal(p.model, "straw")).BevelBox({0, 0, 0}, {1, 1, 1}, 0.12f);
    m.SetMaterial(pal(p.model, "strawDark"));
    // At 1.02 in height and depth against the block's 1, the bands stand out 0.01 at the top,
    // bottom, front and back.
    for (float x : {-0.28f, 0.28f}) m.Box({x, 0, 0}, {0.07f, 1.02f, 1.02f});
    m.SetMaterial(pal(p.model, "ember"));
    // The embers lie on the top face, from y = 0.50 to 0.54, in a zigzag: x is -0.3, 0 and 0.3
    // while z is -0.2, 0 and -0.2.
    for (int i = 0; i < 3; ++i)
        m.Box({-0.3f + 0.3f * i, 0.52f, -0.2f + 0.2f * (i % 2)}, {0.12f, 0.04f, 0.12f});
    p.RootMesh(m);
    return p;
}

PropModel IceBlock(const PropPalette& pal) {
    PropModel p("Stage/IceBlock", "IceBlock");
    MeshBuilder m;
    m.SetMaterial(pal.Blended(p.model, "ice", 0.8f)).BevelBox({0, 0, 0}, {1, 1, 1}, 0.1f);
    m.SetMaterial(pal(p.model, "iceLight"));
    // Two parallel glints on the front face only. Each transform replaces the one before, so the
    // second is placed from the block's centre and not from the first.
    m.SetTransform(Place({-0.22f, 0.2f, -0.505f}, {0, 0, -35})).Box({0, 0, 0}, {0.34f, 0.06f, 0.02f});
    m.SetTransform(Place({-0.1f, 0.32f, -0.505f}, {0, 0, -35})).Box({0, 0, 0}, {0.16f, 0.05f, 0.02f});
    p.RootMesh(m);
    return p;
}

PropModel StoneBlock(const PropPalette& pal) {
    PropModel p("Stage/NoFireBlock", "NoFireBlock");
    MeshBuilder m;
    m.SetMaterial(pal(p.model, "steel")).BevelBox({0, 0, 0}, {1, 1, 1}, 0.08f);
    m.SetMaterial(pal(p.model, "steelDark"));
    for (float x : {-0.36f, 0.36f})
        for (float y : {-0.36f, 0.36f})
            m.Cylinder({x, y, -0.5f}, 0.05f, 0.03f, 6), m.Cylinder({x, y, 0.47f}, 0.05f, 0.03f, 6);
    // The bar is on the -Z face only; half of its 0.02 depth is sunk into the block.
    m.Box({0, 0, -0.5f}, {0.6f, 0.08f, 0.02f});
    p.RootMesh(m);
    return p;
}

// A block that carries the walker: a steel slab with arrows on its face.
PropModel MoveBlock(const PropPalette& pal) {
    PropModel p("Stage/MoveBlock", "MoveBlock");
    MeshBuilder m;
    m.SetMaterial(pal(p.model, "blue")).BevelBox({0, 0, 0}, {1, 1, 1}, 0.08f);
    m.SetMaterial(pal(p.model, "white"));
    // The triangle's tip points up at y = 0.14. A turn of 90 degrees sends the tip of the left
    // arrow towards -X, and -90 sends the right one towards +X, so both point outwards.
    for (float s : {-1.0f, 1.0f}) {
        m.SetTransform(Place({0.25f * s, 0, -0.52f}, {0, 0, s < 0 ? 90.0f : -90.0f}));
        m.Extrude({{-0.14f, -0.1f}, {0.14f, -0.1f}, {0, 0.14f}}, 0.03f);
    }
    p.RootMesh(m);
    return p;
}

PropModel Chair(const PropPalette& pal) {
    PropModel p("Stage/Interior/Chair", "Chair");
    MeshBuilder m;
    m.SetMaterial(pal(p.model, "wood"));
    for (float x : {-0.22f, 0.22f})
        for (float z : {-0.22f, 0.22f}) m.Box({x, 0.25f, z}, {0.07f, 0.5f, 0.07f});
    m.BevelBox({0, 0.53f, 0}, {0.56f, 0.07f, 0.56f}, 0.02f);
    // The back is on the +Z side, as the front faces -Z. Its posts start at 0.55, just inside the
    // seat, whose top is at 0.565.
    for (float x : {-0.22f, 0.22f}) m.Box({x, 0.85f, 0.24f}, {0.07f, 0.6f, 0.07f});
    m.SetMaterial(pal(p.model, "cushion")).BevelBox({0, 0.95f, 0.24f}, {0.5f, 0.3f, 0.05f}, 0.02f);
    m.BevelBox({0, 0.59f, 0}, {0.48f, 0.06f, 0.48f}, 0.02f);
    p.RootMesh(m);
    return p;
}

PropModel Table(const PropPalette& pal) {
    PropModel p("Stage/Interior/Table", "Table");
    MeshBuilder m;
    m.SetMaterial(pal(p.model, "wood"));
    for (float x : {-0.6f, 0.6f})
        for (float z : {-0.3f, 0.3f}) m.Cylinder({x, 0, z}, 0.05f, 0.72f, 6, 0.035f);
    m.SetMaterial(pal(p.model, "woodLight")).BevelBox({0, 0.76f, 0}, {1.5f, 0.08f, 0.8f}, 0.03f);
    // The cloth is 0.82 deep on a top of 0.8, so it reaches 0.01 past the front and back edges.
    m.SetMaterial(pal(p.model, "cloth")).Box({0, 0.81f, 0}, {0.6f, 0.02f, 0.82f});
    p.RootMesh(m);
    return p;
}

PropModel Shelf(const PropPalette& pal) {
    PropModel p("Stage/Interior/Bookshelf", "Bookshelf");
    MeshBuilder m;
    m.SetMaterial(pal(p.model, "woodDark"));
    m.Box({-0.48f, 0.8f, 0}, {0.06f, 1.6f, 0.4f});
    m.Box({0.48f, 0.8f, 0}, {0.06f, 1.6f, 0.4f});
    m.Box({0, 0.8f, 0.18f}, {1.0f, 1.6f, 0.04f});
    // The lower three boards are 0.52 apart, the same step the books below use for their rows;
    // change both together. Row 1 starts at 0.58, just above its board's top at 0.575.
    for (float y : {0.03f, 0.55f, 1.07f, 1.58f}) m.Box({0, y, 0}, {1.0f, 0.05f, 0.4f});
    const char* books[] = {"red", "blue", "yellow", "green"};
    for (int row = 0; row < 3; ++row)
        for (int i = 0; i < 7; ++i) {
            // The top row has the least room to spare: its books are 0.42 high and stand from 1.10
            // to 1.52, while the underside of the top board is at 1.555.
            const float h = 0.3f + 0.06f * static_cast<float>((i * 3 + row) % 3);
            // Adding the row shifts the colours by one from shelf to shelf, so books standing
            // above one another differ.
            m.SetMaterial(pal(p.model, books[(i + row) % 4]));
            m.Box({-0.36f + 0.115f * i, 0.06f + 0.52f * row + h / 2, -0.02f}, {0.1f, h, 0.3f});
        }
    p.RootMesh(m);
    return p;
}

PropModel Sofa(const PropPalette& pal) {
    PropModel p("Stage/Interior/Sofa", "Sofa");
    MeshBuilder m;
    m.SetMaterial(pal(p.model, "sofa"));
    m.BevelBox({0, 0.3f, 0}, {1.8f, 0.36f, 0.8f}, 0.08f);
    m.BevelBox({0, 0.7f, 0.3f}, {1.8f, 0.6f, 0.22f}, 0.08f);
    for (float x : {-0.85f, 0.85f}) m.BevelBox({x, 0.52f, 0}, {0.22f, 0.4f, 0.8f}, 0.08f);
    m.SetMaterial(pal(p.model, "cushion"));
    // Each cushion spans 0.02 to 0.74 from the middle, which leaves a 0.04 seam between them and
    // ends exactly at the inner side of the arms (0.85 - 0.11).
    for (float x : {-0.38f, 0.38f}) m.BevelBox({x, 0.52f, -0.05f}, {0.72f, 0.1f, 0.64f}, 0.04f);
    m.SetMaterial(pal(p.model, "woodDark"));
    for (float x : {-0.8f, 0.8f}) m.Box({x, 0.06f, 0}, {0.1f, 0.12f, 0.6f});
    p.RootMesh(m);
    return p;
}

PropModel Cabinet(const PropPalette& pal) {
    PropModel p("Stage/Interior/Cabinet", "Cabinet");
    MeshBuilder m;
    m.SetMaterial(pal(p.model, "woodLight")).BevelBox({0, 0.5f, 0}, {1.0f, 0.9f, 0.5f}, 0.04f);
    m.SetMaterial(pal(p.model, "wood"));
    // The doors span 0.02 to 0.46 on either side, leaving a 0.04 gap in the middle. The knobs at
    // 0.06 therefore sit near the inner edge of each door.
    for (float x : {-0.24f, 0.24f}) m.BevelBox({x, 0.5f, -0.26f}, {0.44f, 0.78f, 0.03f}, 0.01f);
    m.BevelBox({0, 0.97f, 0}, {1.06f, 0.05f, 0.56f}, 0.02f);
    m.SetMaterial(pal(p.model, "gold"));
    for (float x : {-0.06f, 0.06f}) m.Sphere({x, 0.55f, -0.29f}, {0.03f, 0.03f, 0.03f}, 3, 6);
    m.SetMaterial(pal(p.model, "green")).Cylinder({0.25f, 1.0f, 0}, 0.09f, 0.16f, 8, 0.07f);
    m.SetMaterial(pal(p.model, "leaf")).IcoSphere({0.25f, 1.26f, 0}, {0.16f, 0.14f, 0.16f}, 1);
    p.RootMesh(m);
    return p;
}

// A flame: a see-through teardrop around a bright core, with two smaller tongues; the lit
// fireplace and candles show it, unlit ones hide it.
MeshBuilder Flame(const PropPalette& pal, ModelBuilder& model, float size) {
    // Profile points are radius and height. The profile begins and ends at radius 0, which closes
    // the shape, and is widest, 0.7 of r, at about a third of its height. For the candle's size
    // 0.22, drop(0.7, 1.3) is 0.286 high with a largest radius of about 0.108.
    auto drop = [size](float r, float h) {
        return std::vector<Vec2>{{0, 0},
                                 {0.55f * r * size, 0.12f * h * size},
                                 {0.7f * r * size, 0.32f * h * size},
                                 {0.5f * r * size, 0.62f * h * size},
                                 {0, h * size}};
    };
    MeshBuilder m;
    // The materials are added to the model passed in, so the returned mesh may be used in that
    // model only. The side tongues share the see-through material set here.
    m.SetMaterial(pal.Blended(model, "flame", 0.85f)).Lathe(drop(0.7f, 1.3f), 7);
    for (float s : {-1.0f, 1.0f}) m.Lathe(drop(0.4f, 0.8f), 6, {s * 0.22f * size, 0, 0.05f * size});
    m.SetMaterial(pal(model, "flameCore")).Lathe(drop(0.4f, 0.8f), 6, {0, 0.02f * size, 0});
    return m;
}

PropModel Fireplace(const PropPalette& pal) {
    PropModel p("Stage/Fireplace", "Fireplace");
    MeshBuilder body;
    body.SetMaterial(pal(p.model, "brick"));
    // The pillars, lintel, back wall and hearth leave an opening 1.0 wide, from y = 0.1 to 0.9,
    // that is open towards -Z.
    body.Box({-0.7f, 0.6f, 0}, {0.4f, 1.2f, 0.6f});
    body.Box({0.7f, 0.6f, 0}, {0.4f, 1.2f, 0.6f});
    body.Box({0, 1.05f, 0}, {1.0f, 0.3f, 0.6f});
    body.Box({0, 0.6f, 0.25f}, {1.0f, 1.2f, 0.1f});
    body.SetMaterial(pal(p.model, "brickDark")).Box({0, 0.05f, 0}, {1.0f, 0.1f, 0.5f});
    body.SetMaterial(pal(p.model, "woodDark")).BevelBox({0, 1.26f, -0.02f}, {2.0f, 0.12f, 0.72f}, 0.03f);
    p.Node("Body", body);
    MeshBuilder logs;
    logs.SetMaterial(pal(p.model, "wood"));
    // The 90 degree turn lays each log on its side, and starting at -0.35 centres its 0.7 length
    // on the pivot, so the two logs cross in the middle.
    for (float a : {-20.0f, 20.0f})
        logs.SetTransform(Place({0, 0.18f, 0}, {0, a, 90})).Cylinder({0, -0.35f, 0}, 0.07f, 0.7f, 6);
    p.Node("Logs", logs);
    // The flame is a node of its own so that it can be hidden without the logs. Its origin at 0.2
    // lies inside them, as they reach from 0.11 to 0.25.
    p.Node("FireFX", Flame(pal, p.model, 0.7f), -1, {0, 0.2f, 0});
    return p;
}

PropModel Candle(const PropPalette& pal) {
    PropModel p("Stage/Candle", "Candle");
    MeshBuilder holder;
    holder.SetMaterial(pal(p.model, "gold"));
    holder.Lathe({{0, 0},
                  {0.22f, 0},
                  {0.22f, 0.04f},
                  {0.08f, 0.08f},
                  {0.06f, 0.2f},
                  {0.14f, 0.24f},
                  {0.14f, 0.28f},
                  {0, 0.28f}},
                 10);
    p.Node("Holder", holder);
    MeshBuilder wax;
    // Holder, wax and wick are stacked in the root's space: the wax starts where the holder ends,
    // at 0.28, and the wick runs from 0.78 to 0.84. The flame node at 0.8 thus starts within the
    // wick.
    wax.SetMaterial(pal(p.model, "wax")).Cylinder({0, 0.28f, 0}, 0.09f, 0.5f, 10);
    wax.SetMaterial(pal(p.model, "dark")).Cylinder({0, 0.78f, 0}, 0.012f, 0.06f, 4);
    p.Node("Wax", wax);
    p.Node("FireFX", Flame(pal, p.model, 0.22f), -1, {0, 0.8f, 0});
    return p;
}

// The cage's door hangs on a hinge at the left edge of the front opening; DoorOpen swings it.
PropModel Birdcage(const PropPalette& pal) {
    PropModel p("Stage/Birdcage", "Birdcage");
    constexpr float R = 0.5f, H = 1.0f;
    MeshBuilder base;
    base.SetMaterial(pal(p.model, "gold")).Cylinder({0, 0, 0}, R + 0.05f, 0.08f, 12);
    p.Node("Base", base);
    MeshBuilder bars;
    bars.SetMaterial(pal(p.model, "gold"));
    for (int i = 0; i < 12; ++i) {
        // The half step puts the bars at 15, 45, 75 degrees and so on, measured from +Z towards
        // +X. Bars 5 and 6 would stand at 165 and 195, on either side of -Z, so leaving them out
        // opens the front.
        const float a = 6.2831853f * (static_cast<float>(i) + 0.5f) / 12.0f;
        if (i == 5 || i == 6) continue;  // the door's gap faces -Z
        bars.Cylinder({R * std::sin(a), 0.08f, R * std::cos(a)}, 0.018f, H, 4);
    }
    bars.Torus({0, 0.55f, 0}, R, 0.02f, 16, 4);
    p.Node("Bars", bars);
    MeshBuilder roof;
    roof.SetMaterial(pal(p.model, "gold")).Cylinder({0, 0, 0}, R + 0.03f, 0.35f, 12, 0.06f);
    roof.Torus({0, 0.42f, 0}, 0.08f, 0.02f, 8, 4);
    // The roof rests at 1.08, where the bars end: 0.08 for the base plus H.
    p.Node("Roof", roof, -1, {0, 0.08f + H, 0});
    MeshBuilder bird;
    bird.SetMaterial(pal(p.model, "yellow")).Sphere({0, 0.3f, 0}, {0.14f, 0.14f, 0.16f}, 5, 8);
    bird.Sphere({0, 0.48f, -0.06f}, {0.1f, 0.1f, 0.1f}, 4, 8);
    // Turning by -90 degrees about X tips the cone forward, so the beak points to -Z like the
    // cage's front.
    bird.SetMaterial(pal(p.model, "orange"))
        .SetTransform(Place({0, 0.48f, -0.16f}, {-90, 0, 0}))
        .Cone({0, 0, 0}, 0.03f, 0.07f, 4);
    bird.ResetTransform().SetMaterial(pal(p.model, "dark"));
    for (float x : {-0.05f, 0.05f}) bird.Sphere({x, 0.51f, -0.15f}, {0.018f, 0.018f, 0.018f}, 2, 4);
    // The perch is part of the bird's mesh, so whatever moves or hides the "Bird" node takes the
    // perch along. The turn lays it along X, 0.3 to either side.
    bird.SetMaterial(pal(p.model, "woodDark"))
        .SetTransform(Place({0, 0.16f, 0}, {0, 0, 90}))
        .Cylinder({0, -0.3f, 0}, 0.02f, 0.6f, 4);
    p.Node("Bird", bird, -1, {0, 0.08f, 0});
    // Door: a panel of bars from the hinge (its node's origin) towards +X across the gap.
    const float a = 6.2831853f * 5.0f / 12.0f, half = R * std::sin(a);
    // With a at 150 degrees, half is 0.25. The door's bars stand at x = -0.1, -0.25 and -0.4 from
    // the hinge, evenly placed within its width of 0.5.
    MeshBuilder door;
    door.SetMaterial(pal(p.model, "gold"));
    for (int i = 0; i < 3; ++i) door.Cylinder({-half * 2 * (0.2f + 0.3f * i), 0, 0}, 0.016f, H * 0.9f, 4);
    door.Box({-half, 0.02f, 0}, {half * 2, 0.03f, 0.03f});
    door.Box({-half, H * 0.88f, 0}, {half * 2, 0.03f, 0.03f});
    // The node's origin is the hinge, at x = 0.25 and z = -0.433, and the panel reaches from there
    // to x = -0.25. Turning the node swings the door about that edge, so the mesh must keep
    // starting at x = 0.
    p.Node("Door", door, -1, {half, 0.1f, R * std::cos(a)});
    return p;
}

PropModel Vase(const PropPalette& pal, bool broken) {
    PropModel p(broken ? "Stage/VaseBroken" : "Stage/Vase", broken ? "VaseBroken" : "Vase");
    const std::vector<Vec2> profile = {{0, 0},         {0.18f, 0},     {0.3f, 0.25f}, {0.26f, 0.5f},
                                       {0.12f, 0.66f}, {0.15f, 0.75f}, {0, 0.75f}};
    if (!broken) {
        MeshBuilder m;
        m.SetMaterial(pal(p.model, "porcelain")).Lathe(profile, 10);
        // The band's radius of 0.302 is slightly more than the vase has there, about 0.292 at y =
        // 0.3 and 0.282 at 0.36, so it shows as a raised ring.
        m.SetMaterial(pal(p.model, "blue")).Cylinder({0, 0.3f, 0}, 0.302f, 0.06f, 10);
        p.RootMesh(m);
        return p;
    }
    // Each shard gets its own node under a root without a mesh, so the pieces can move apart one
    // by one.
    for (int i = 0; i < 6; ++i) {
        MeshBuilder shard;
        shard.SetMaterial(pal(p.model, i % 2 ? "blue" : "porcelain"));
        // The remainder gives tilts that look random but are the same on every run: 0, 37, 14, 51,
        // 28 and 5 degrees. They are baked into the mesh, and the node itself stays unrotated.
        shard.SetTransform(
            Place({0, 0, 0}, {static_cast<float>(i * 37 % 60), static_cast<float>(i * 60), 15}));
        shard.Extrude({{-0.1f, 0}, {0.12f, -0.02f}, {0.05f, 0.16f}}, 0.03f);
        // 1.047 is about 60 degrees in radians, so the six shards form a ring of radius 0.25, at
        // heights of 0.05, 0.08 and 0.11 in turn.
        const float a = 1.047f * static_cast<float>(i);
        p.Node("Shard" + std::to_string(i), shard, -1,
               {0.25f * std::cos(a), 0.05f + 0.03f * (i % 3), 0.25f * std::sin(a)});
    }
    return p;
}

}  // namespace

// Appends to whatever out already holds. The order here is the order in which RunPropsPart writes
// the files and adds them to the catalogue.
void AddStageBlocks(const PropPalette& palette, std::vector<PropModel>& out) {
    out.push_back(Crate(palette, "Stage/FireBlock", "FireBlock", "wood", "woodDark"));
    out.push_back(SpreadBlock(palette));
    out.push_back(IceBlock(palette));
    out.push_back(StoneBlock(palette));
    out.push_back(MoveBlock(palette));
    out.push_back(Chair(palette));
    out.push_back(Table(palette));
    out.push_back(Shelf(palette));
    out.push_back(Sofa(palette));
    out.push_back(Cabinet(palette));
    out.push_back(Fireplace(palette));
    out.push_back(Candle(palette));
    out.push_back(Birdcage(palette));
    out.push_back(Vase(palette, false));
    out.push_back(Vase(palette, true));
}

}  // namespace ew::assetgen
