// Lasers, mirrors, the wooden statue and its lever, the magnet and metal pieces, the goal, its door,
// the start stand, walls and the stage floor. Emitters and mirrors face their forward axis (+Z);
// doors and levers turn about their node's origin (the hinge).
#include <cmath>

#include "PropModel.h"

namespace ew::assetgen {

namespace {

// The housing, barrel and lens stack along +Z so the beam side is unambiguous: the box ends at z
// 0.2, where the barrel starts, and its 0.25 length puts the lens at 0.45. Changing one depth
// means moving the parts in front of it.
PropModel Laser(const PropPalette& pal) {
    PropModel p("Stage/Laser", "Laser");
    MeshBuilder body;
    body.SetMaterial(pal(p.model, "steelDark")).BevelBox({0, 0, -0.1f}, {0.6f, 0.6f, 0.6f}, 0.08f);
    body.SetMaterial(pal(p.model, "steel"))
        .SetTransform(Place({0, 0, 0.2f}, {90, 0, 0}))
        .Cylinder({0, 0, 0}, 0.18f, 0.25f, 10);
    // Without the reset the warning stripes would inherit the barrel's 90-degree turn. They are
    // 0.62 wide on a 0.6 box and straddle its top and bottom faces, so they stand slightly proud
    // instead of sharing a surface.
    body.ResetTransform().SetMaterial(pal(p.model, "yellow"));
    for (float y : {-0.305f, 0.305f}) body.Box({0, y, -0.1f}, {0.62f, 0.02f, 0.2f});
    p.Node("Body", body);
    MeshBuilder lens;
    lens.SetMaterial(pal(p.model, "laser"))
        .SetTransform(Place({0, 0, 0.45f}, {90, 0, 0}))
        .Cylinder({0, 0, 0}, 0.12f, 0.04f, 10);
    p.Node("Lens", lens);
    return p;
}

// The mirror's glass faces its forward axis, which is the normal beams reflect about.
PropModel Mirror(const PropPalette& pal) {
    PropModel p("Stage/Mirror", "Mirror");
    MeshBuilder frame;
    frame.SetMaterial(pal(p.model, "gold"));
    // The bars reach from 0.5 to 0.6 on each side, leaving a 1.0 by 1.0 opening that the glass
    // fills exactly. Their front is at z 0.02, so the glass, ending at -0.01, sits recessed.
    frame.Box({0, 0.55f, -0.03f}, {1.2f, 0.1f, 0.1f});
    frame.Box({0, -0.55f, -0.03f}, {1.2f, 0.1f, 0.1f});
    frame.Box({0.55f, 0, -0.03f}, {0.1f, 1.2f, 0.1f});
    frame.Box({-0.55f, 0, -0.03f}, {0.1f, 1.2f, 0.1f});
    frame.SetMaterial(pal(p.model, "woodDark")).Box({0, 0, -0.07f}, {1.1f, 1.1f, 0.04f});
    p.Node("Frame", frame);
    MeshBuilder glass;
    glass.SetMaterial(pal(p.model, "mirror")).Box({0, 0, -0.03f}, {1.0f, 1.0f, 0.04f});
    glass.SetMaterial(pal(p.model, "white"));
    // The painted glint starts at z -0.005, just in front of the glass surface at -0.01, which
    // keeps the two from flickering against each other.
    glass.SetTransform(Place({-0.2f, 0.22f, 0.0f}, {0, 0, 40})).Box({0, 0, 0}, {0.4f, 0.05f, 0.01f});
    p.Node("Glass", glass);
    return p;
}

// The statue turns to face sideways when a beam reaches its "Eye" (a child with the trigger).
PropModel WoodenStatue(const PropPalette& pal) {
    PropModel p("Stage/WoodenStatue", "WoodenStatue");
    MeshBuilder body;
    body.SetMaterial(pal(p.model, "woodLight")).BevelBox({0, 0.1f, 0}, {1.0f, 0.2f, 0.8f}, 0.04f);
    body.SetMaterial(pal(p.model, "wood")).Cylinder({0, 0.2f, 0}, 0.38f, 1.1f, 8, 0.3f);
    body.SetMaterial(pal(p.model, "woodDark"));
    for (float y : {0.5f, 0.9f}) body.Cylinder({0, y, 0}, 0.37f, 0.05f, 8);
    // The sign in x mirrors both offset and tilt: 1 gives 0.36 and -20 degrees, -1 gives -0.36 and
    // 20 degrees.
    for (float x : {-1.0f, 1.0f})
        body.SetTransform(Place({0.36f * x, 0.85f, 0}, {0, 0, -20 * x}))
            .Capsule({0, -0.4f, 0}, 0.09f, 0.45f, 6, 1);
    p.Node("Body", body);
    MeshBuilder head;
    head.SetMaterial(pal(p.model, "wood")).BevelBox({0, 0.3f, 0}, {0.62f, 0.6f, 0.6f}, 0.08f);
    head.SetMaterial(pal(p.model, "woodDark")).Box({0, 0.16f, -0.305f}, {0.3f, 0.05f, 0.02f});
    head.SetMaterial(pal(p.model, "red")).Cone({0, 0.6f, 0}, 0.3f, 0.25f, 6);
    // The head's origin is its neck, at the trunk's top (0.2 + 1.1 = 1.3), so the head mesh is
    // built upward from y 0.
    p.Node("Head", head, -1, {0, 1.3f, 0});
    MeshBuilder eye;
    eye.SetMaterial(pal(p.model, "white")).Sphere({0, 0, 0}, {0.12f, 0.12f, 0.06f}, 4, 8);
    eye.SetMaterial(pal(p.model, "laser")).Sphere({0, 0, -0.05f}, {0.06f, 0.06f, 0.03f}, 3, 6);
    // The eye is a sibling of the head, not its child. Its place on the face is therefore in model
    // space: 1.72 is 0.42 above the neck, and z -0.3 is the head's front. Moving or turning the
    // head node alone would leave the eye behind.
    p.Node("Eye", eye, -1, {0, 1.72f, -0.3f});
    return p;
}

PropModel Lever(const PropPalette& pal) {
    PropModel p("Stage/Lever", "Lever");
    MeshBuilder base;
    base.SetMaterial(pal(p.model, "steelDark")).BevelBox({0, 0.1f, 0}, {0.6f, 0.2f, 0.4f}, 0.04f);
    base.SetMaterial(pal(p.model, "steel"))
        .SetTransform(Place({0, 0.2f, 0}, {0, 0, 90}))
        .Cylinder({0, -0.22f, 0}, 0.08f, 0.44f, 8);
    p.Node("Base", base);
    MeshBuilder handle;
    handle.SetMaterial(pal(p.model, "steel")).Cylinder({0, 0, 0}, 0.035f, 0.6f, 6);
    handle.SetMaterial(pal(p.model, "red")).Sphere({0, 0.65f, 0}, {0.1f, 0.1f, 0.1f}, 4, 8);
    // The node sits on the axle at y 0.2 and the shaft starts at its origin, so a rotation swings
    // the knob while the foot stays put. The 35-degree lean is in the node, not the mesh;
    // overwriting the node's rotation also removes this resting pose.
    p.Node("Handle", handle, -1, {0, 0.2f, 0}, Euler({0, 0, 35}));
    return p;
}

// A horseshoe magnet, poles down: the search box is cast straight down from it.
PropModel Magnet(const PropPalette& pal) {
    PropModel p("Stage/Magnet", "Magnet");
    MeshBuilder body;
    body.SetMaterial(pal(p.model, "red"));
    std::vector<Vec2> arch;
    constexpr int kSteps = 8;
    // Nine points bound eight segments, hence the inclusive end. They run over the top from (0.5,
    // 0) at i = 0 through (0, 0.5) at i = 4 to (-0.5, 0) at i = 8.
    for (int i = 0; i <= kSteps; ++i) {
        const float a = 3.14159265f * static_cast<float>(i) / kSteps;
        arch.emplace_back(0.5f * std::cos(a), 0.5f * std::sin(a));
    }
    for (std::size_t i = 0; i + 1 < arch.size(); ++i) {
        const Vec2 a = arch[i], b = arch[i + 1];
        // Scaling the outer points by 0.45 gives an inner radius of 0.225. Each quad goes inner,
        // outer, next outer, next inner, which keeps its outline from crossing itself.
        const Vec2 ai = a * 0.45f, bi = b * 0.45f;
        // The extrusion is 0.3 deep from z 0, so shifting it by -0.15 centres the arch on the same
        // plane as the legs and poles.
        body.SetTransform(Place({0, 0, -0.15f})).Extrude({ai, a, b, bi}, 0.3f);
    }
    body.ResetTransform();
    // The legs span 0.22 to 0.5 in x, matching the arch's thickness at its ends. They hang to y
    // -0.3, which the node's 0.3 lift brings to 0, where the pole pieces begin.
    for (float x : {-0.36f, 0.36f}) body.Box({x, -0.15f, 0}, {0.28f, 0.3f, 0.3f});
    p.Node("Body", body, -1, {0, 0.3f, 0});
    MeshBuilder n, s;
    n.SetMaterial(pal(p.model, "steel")).Box({0, 0, 0}, {0.28f, 0.16f, 0.3f});
    s.SetMaterial(pal(p.model, "steel")).Box({0, 0, 0}, {0.28f, 0.16f, 0.3f});
    p.Node("PoleN", n, -1, {-0.36f, -0.08f, 0});
    p.Node("PoleS", s, -1, {0.36f, -0.08f, 0});
    return p;
}

PropModel MetalPlate(const PropPalette& pal) {
    PropModel p("Stage/Metal/Plate", "MetalPlate");
    MeshBuilder m;
    m.SetMaterial(pal(p.model, "steel")).BevelBox({0, 0, 0}, {1.0f, 0.25f, 1.0f}, 0.05f);
    m.SetMaterial(pal(p.model, "steelDark"));
    // The rivets rise to y 0.15, while the plate's top is at 0.125, so only their upper 0.025
    // shows.
    for (float x : {-0.38f, 0.38f}) m.Cylinder({x, 0.12f, 0}, 0.05f, 0.03f, 6);
    p.RootMesh(m);
    return p;
}

PropModel MetalBall(const PropPalette& pal) {
    PropModel p("Stage/Metal/Ball", "MetalBall");
    MeshBuilder m;
    m.SetMaterial(pal(p.model, "steel")).IcoSphere({0, 0, 0}, {0.5f, 0.5f, 0.5f}, 2);
    // The highlight's centre is about 0.45 from the ball's, so it is mostly buried and just a
    // shallow patch breaks the 0.5 surface. Being part of the mesh, it turns with the ball.
    m.SetMaterial(pal(p.model, "white")).Sphere({-0.18f, 0.2f, -0.36f}, {0.08f, 0.06f, 0.05f}, 3, 6);
    p.RootMesh(m);
    return p;
}

PropModel MetalBlock(const PropPalette& pal) {
    PropModel p("Stage/Metal/Block", "MetalBlock");
    MeshBuilder m;
    m.SetMaterial(pal(p.model, "steel")).BevelBox({0, 0, 0}, {1, 1, 1}, 0.1f);
    // The two panels step out by 0.01 each, with fronts at z -0.51 and -0.52, so neither is
    // coplanar with the block's face at -0.5.
    m.SetMaterial(pal(p.model, "steelDark")).Box({0, 0, -0.5f}, {0.7f, 0.7f, 0.02f});
    m.SetMaterial(pal(p.model, "steel")).Box({0, 0, -0.51f}, {0.5f, 0.5f, 0.02f});
    p.RootMesh(m);
    return p;
}

// The goal the walker heads for: a round arch with a glowing star.
PropModel Goal(const PropPalette& pal) {
    PropModel p("Stage/Goal", "Goal");
    MeshBuilder base;
    base.SetMaterial(pal(p.model, "stone")).BevelBox({0, 0.1f, 0}, {1.6f, 0.2f, 1.0f}, 0.04f);
    base.SetMaterial(pal(p.model, "green")).Box({0, 0.205f, 0}, {1.4f, 0.01f, 0.8f});
    p.Node("Base", base);
    MeshBuilder arch;
    arch.SetMaterial(pal(p.model, "gold"));
    for (float x : {-0.7f, 0.7f}) arch.Cylinder({x, 0.2f, 0}, 0.08f, 1.6f, 8);
    // The turn about X stands the ring upright. Its centre height of 1.8 is where the posts end
    // (0.2 + 1.6), and its 0.7 radius equals their x offset, so they meet at its sides.
    arch.SetTransform(Place({0, 1.8f, 0}, {90, 0, 0})).Torus({0, 0, 0}, 0.7f, 0.08f, 16, 5);
    p.Node("Arch", arch);
    MeshBuilder star;
    // Starting the 0.12 extrusion at -0.06 centres the star on its node, so turning the node spins
    // it in place.
    star.SetMaterial(pal(p.model, "yellow")).Extrude(StarOutline(5, 0.35f, 0.16f), 0.12f, -0.06f);
    p.Node("Star", star, -1, {0, 1.2f, 0});
    return p;
}

// The goal door hangs on a hinge at the frame's left edge; OpenDoor turns it about that edge.
PropModel GoalDoor(const PropPalette& pal) {
    PropModel p("Stage/GoalDoor", "GoalDoor");
    MeshBuilder frame;
    frame.SetMaterial(pal(p.model, "woodDark"));
    for (float x : {-0.65f, 0.65f}) frame.Box({x, 1.05f, 0}, {0.14f, 2.1f, 0.3f});
    frame.Box({0, 2.15f, 0}, {1.44f, 0.16f, 0.3f});
    frame.SetMaterial(pal(p.model, "stone")).Box({0, 0.03f, 0}, {1.5f, 0.06f, 0.4f});
    p.Node("Frame", frame);
    MeshBuilder door;
    // The door is built entirely on the negative side of its hinge, from x -1.16 to 0. With the
    // node at 0.58 it fills the opening between the jambs, -0.58 to 0.58. Recentring the mesh
    // would make it turn about its middle.
    door.SetMaterial(pal(p.model, "red")).BevelBox({-0.58f, 1.02f, 0}, {1.16f, 1.96f, 0.1f}, 0.03f);
    door.SetMaterial(pal(p.model, "redDark"));
    for (float y : {0.55f, 1.45f}) door.Box({-0.58f, y, -0.055f}, {0.8f, 0.6f, 0.02f});
    door.SetMaterial(pal(p.model, "gold")).Sphere({-1.02f, 1.0f, -0.09f}, {0.05f, 0.05f, 0.05f}, 3, 6);
    p.Node("Door", door, -1, {0.58f, 0, 0});
    return p;
}

// The start stand the walker enters on: a low stepped plinth with a rim.
PropModel Stand(const PropPalette& pal) {
    PropModel p("Stage/Stand", "Stand");
    MeshBuilder m;
    m.SetMaterial(pal(p.model, "stone")).BevelBox({0, 0.15f, 0}, {2.0f, 0.3f, 1.2f}, 0.05f);
    // Each layer rests on the one below: the plinth ends at y 0.3, this step at 0.38 and the blue
    // top at 0.39. A height change must be carried upward.
    m.SetMaterial(pal(p.model, "stoneLight")).BevelBox({0, 0.34f, 0}, {1.6f, 0.08f, 1.0f}, 0.03f);
    m.SetMaterial(pal(p.model, "blue")).Box({0, 0.385f, 0}, {1.2f, 0.01f, 0.7f});
    p.RootMesh(m);
    return p;
}

PropModel Wall(const PropPalette& pal) {
    PropModel p("Stage/Wall", "Wall");
    MeshBuilder m;
    // The unit cube is centred on the origin, so a scale applied to the model reads directly as
    // the wall's size.
    m.SetMaterial(pal(p.model, "stoneLight")).BevelBox({0, 0, 0}, {1, 1, 1}, 0.03f);
    m.SetMaterial(pal(p.model, "stone"));
    for (float y : {-0.25f, 0.25f}) m.Box({0, y, -0.5f}, {1.0f, 0.03f, 0.02f});
    // The joints alternate sides to stagger the courses. This one is 0.47 tall to fit between the
    // two mortar lines, whose inner edges are at y -0.235 and 0.235.
    m.Box({0.2f, 0, -0.5f}, {0.03f, 0.47f, 0.02f});
    m.Box({-0.2f, 0.37f, -0.5f}, {0.03f, 0.22f, 0.02f});
    m.Box({-0.2f, -0.37f, -0.5f}, {0.03f, 0.22f, 0.02f});
    p.RootMesh(m);
    return p;
}

PropModel StageFloor(const PropPalette& pal) {
    PropModel p("Stage/Floor", "Floor");
    MeshBuilder m;
    // Turf and soil together fill a unit cube, meeting at y 0.3 with the walkable top at 0.5. The
    // soil is 0.02 narrower, so the turf overhangs it by 0.01 on each side.
    m.SetMaterial(pal(p.model, "grass")).BevelBox({0, 0.4f, 0}, {1, 0.2f, 1}, 0.03f);
    m.SetMaterial(pal(p.model, "soil")).Box({0, -0.1f, 0}, {0.98f, 0.8f, 0.98f});
    p.RootMesh(m);
    return p;
}

PropModel Stopper(const PropPalette& pal) {
    PropModel p("Stage/Stopper", "Stopper");
    MeshBuilder m;
    m.SetMaterial(pal(p.model, "yellow")).BevelBox({0, 0, 0}, {1, 1, 1}, 0.08f);
    m.SetMaterial(pal(p.model, "dark"));
    // The stripe centres fall at x -0.36, -0.12, 0.12 and 0.36, symmetric about the middle. Each
    // is tilted about its own centre because the box is built at the origin and then placed.
    for (int i = 0; i < 4; ++i)
        m.SetTransform(Place({-0.36f + 0.24f * i, 0, -0.51f}, {0, 0, 45}))
            .Box({0, 0, 0}, {0.1f, 0.6f, 0.01f});
    p.RootMesh(m);
    return p;
}

}  // namespace

// Appends to the list without clearing it, so several such functions can fill the same one. A new
// builder in this file has no effect until it is added here.
void AddStageSwitches(const PropPalette& palette, std::vector<PropModel>& out) {
    out.push_back(Laser(palette));
    out.push_back(Mirror(palette));
    out.push_back(WoodenStatue(palette));
    out.push_back(Lever(palette));
    out.push_back(Magnet(palette));
    out.push_back(MetalPlate(palette));
    out.push_back(MetalBall(palette));
    out.push_back(MetalBlock(palette));
    out.push_back(Goal(palette));
    out.push_back(GoalDoor(palette));
    out.push_back(Stand(palette));
    out.push_back(Wall(palette));
    out.push_back(StageFloor(palette));
    out.push_back(Stopper(palette));
}

}  // namespace ew::assetgen
