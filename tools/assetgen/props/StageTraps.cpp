// Explosives, projectiles, ropes, lifts and moving parts. The parts that turn (saw blade, paddles)
// spin about their node's own Y axis, which their node turns towards -Z (the camera), so a spin
// about Y turns them in the stage's x-y plane.
#include <cmath>

#include "PropModel.h"

namespace ew::assetgen {

namespace {

constexpr float kTau = 6.2831853f;

PropModel Bomb(const PropPalette& pal, bool landing) {
    PropModel p(landing ? "Stage/BombVer2" : "Stage/Bomb", landing ? "BombVer2" : "Bomb");
    MeshBuilder body;
    body.SetMaterial(pal(p.model, landing ? "bombRed" : "bomb")).IcoSphere({0, 0, 0}, {0.5f, 0.5f, 0.5f}, 2);
    body.SetMaterial(pal(p.model, "white")).Sphere({-0.2f, 0.22f, -0.34f}, {0.09f, 0.07f, 0.05f}, 3, 6);
    if (landing) {
        body.SetMaterial(pal(p.model, "steelDark"));
        for (int i = 0; i < 8; ++i) {
            const float a = kTau * static_cast<float>(i) / 8.0f;
            body.SetTransform(Along({0, 0, 0}, {std::cos(a), 0.35f * ((i % 2) ? 1.0f : -1.0f), std::sin(a)}));
            body.Cone({0, 0.45f, 0}, 0.08f, 0.2f, 5);
        }
        body.ResetTransform();
    }
    p.Node("Body", body);
    MeshBuilder cap;
    cap.SetMaterial(pal(p.model, "steel")).Cylinder({0, 0.44f, 0}, 0.15f, 0.12f, 8);
    p.Node("Cap", cap);
    MeshBuilder fuse;
    fuse.SetMaterial(pal(p.model, "rope"))
        .SetTransform(Place({0, 0.56f, 0}, {0, 0, -25}))
        .Cylinder({0, 0, 0}, 0.025f, 0.22f, 5);
    p.Node("Fuse", fuse);
    MeshBuilder spark;
    spark.SetMaterial(pal(p.model, "flameCore"));
    spark.SetTransform(Place({0, 0, -0.03f})).Extrude(StarOutline(5, 0.08f, 0.035f), 0.06f);
    p.Node("Spark", spark, -1, {0.1f, 0.76f, 0});
    return p;
}

// Thrust pushes along the rocket's up axis, so it stands nose up.
PropModel Rocket(const PropPalette& pal) {
    PropModel p("Stage/Rocket", "Rocket");
    MeshBuilder body;
    body.SetMaterial(pal(p.model, "white")).Cylinder({0, -0.5f, 0}, 0.2f, 0.8f, 10);
    body.SetMaterial(pal(p.model, "red")).Cylinder({0, -0.05f, 0}, 0.205f, 0.12f, 10);
    body.SetMaterial(pal(p.model, "glass"))
        .SetTransform(Place({0, 0.1f, -0.19f}, {90, 0, 0}))
        .Cylinder({0, 0, 0}, 0.07f, 0.03f, 8);
    p.Node("Body", body);
    MeshBuilder nose;
    nose.SetMaterial(pal(p.model, "red")).Lathe({{0.2f, 0}, {0.17f, 0.15f}, {0.09f, 0.3f}, {0, 0.38f}}, 10);
    p.Node("Nose", nose, -1, {0, 0.3f, 0});
    MeshBuilder fins;
    fins.SetMaterial(pal(p.model, "red"));
    for (int i = 0; i < 3; ++i) {
        fins.SetTransform(Place({0, -0.5f, 0}, {0, 120.0f * i + 90.0f, 0}));
        fins.Extrude({{0.18f, 0}, {0.42f, -0.1f}, {0.36f, 0.12f}, {0.18f, 0.34f}}, 0.04f, -0.02f);
    }
    p.Node("Fins", fins);
    MeshBuilder nozzle;
    nozzle.SetMaterial(pal(p.model, "steelDark")).Cylinder({0, -0.62f, 0}, 0.16f, 0.12f, 8, 0.12f);
    p.Node("Nozzle", nozzle);
    return p;
}

// The barrel points to the model's -X (the engine's +X, since X is mirrored on loading); its
// "Muzzle" sits at the barrel's mouth with its forward axis along the barrel.
PropModel Cannon(const PropPalette& pal) {
    PropModel p("Stage/Cannon", "Cannon");
    MeshBuilder base;
    base.SetMaterial(pal(p.model, "wood")).BevelBox({0, 0.25f, 0}, {0.9f, 0.3f, 0.6f}, 0.04f);
    base.SetMaterial(pal(p.model, "woodDark"));
    for (float x : {-0.3f, 0.3f})
        for (float z : {-0.33f, 0.33f})
            base.SetTransform(Place({x, 0.2f, z}, {90, 0, 0})).Cylinder({0, -0.04f, 0}, 0.2f, 0.08f, 10);
    base.ResetTransform().SetMaterial(pal(p.model, "steel"));
    for (float z : {-0.38f, 0.38f})
        base.SetTransform(Place({0, 0.2f, z}, {90, 0, 0})).Cylinder({0, -0.02f, 0}, 0.06f, 0.04f, 6);
    p.Node("Base", base);
    MeshBuilder barrel;
    barrel.SetMaterial(pal(p.model, "bomb"));
    barrel.SetTransform(Place({0, 0, 0}, {0, 0, 90}))
        .Lathe({{0.24f, -0.35f},
                {0.27f, -0.25f},
                {0.2f, 0.4f},
                {0.23f, 0.5f},
                {0.23f, 0.6f},
                {0.12f, 0.6f},
                {0.12f, 0.55f}},
               10);
    barrel.SetTransform(Place({0.35f, 0, 0})).Sphere({0, 0, 0}, {0.14f, 0.14f, 0.14f}, 4, 8);
    barrel.SetMaterial(pal(p.model, "gold"))
        .SetTransform(Place({0, 0, 0}, {0, 0, 90}))
        .Cylinder({0, 0.1f, 0}, 0.235f, 0.06f, 10);
    const int b = p.Node("Barrel", barrel, -1, {0, 0.55f, 0});
    p.Node("Muzzle", MeshBuilder(), b, {-0.62f, 0, 0}, Euler({0, -90, 0}));
    return p;
}

PropModel Knife(const PropPalette& pal) {
    PropModel p("Stage/Knife", "Knife");
    MeshBuilder blade;
    blade.SetMaterial(pal(p.model, "blade"));
    blade.Extrude({{-0.16f, 0.4f}, {0.16f, 0.4f}, {0.16f, -0.25f}, {0, -0.55f}, {-0.16f, -0.3f}}, 0.04f,
                  -0.02f);
    blade.SetMaterial(pal(p.model, "steelDark")).Box({0.06f, 0.0f, 0}, {0.02f, 0.7f, 0.045f});
    p.Node("Blade", blade);
    MeshBuilder guard;
    guard.SetMaterial(pal(p.model, "gold")).BevelBox({0, 0.43f, 0}, {0.46f, 0.07f, 0.1f}, 0.02f);
    p.Node("Guard", guard);
    MeshBuilder handle;
    handle.SetMaterial(pal(p.model, "woodDark")).Cylinder({0, 0.46f, 0}, 0.06f, 0.34f, 6);
    handle.SetMaterial(pal(p.model, "gold")).Sphere({0, 0.84f, 0}, {0.08f, 0.08f, 0.08f}, 3, 6);
    p.Node("Handle", handle);
    return p;
}

MeshBuilder RopeLink(const PropPalette& pal, ModelBuilder& model, float length, bool dark) {
    MeshBuilder m;
    m.SetMaterial(pal(model, dark ? "ropeDark" : "rope"));
    m.Capsule({0, -length, 0}, 0.06f, length + 0.02f, 6, 1);
    return m;
}

// Ten segments hang below the anchor as siblings, "Segment00" at the top; each one's origin is at
// its upper end, where it joins the one above.
PropModel Rope(const PropPalette& pal) {
    PropModel p("Stage/Rope", "Rope");
    MeshBuilder anchor;
    anchor.SetMaterial(pal(p.model, "steel")).BevelBox({0, 0.08f, 0}, {0.3f, 0.16f, 0.3f}, 0.03f);
    anchor.SetMaterial(pal(p.model, "steelDark")).Torus({0, -0.03f, 0}, 0.07f, 0.02f, 8, 4);
    p.Node("Anchor", anchor);
    constexpr float kLink = 0.25f;
    for (int i = 0; i < 10; ++i) {
        const std::string name = "Segment0" + std::to_string(i);
        p.Node(name, RopeLink(pal, p.model, kLink, i % 2 == 1), -1,
               {0, -0.05f - kLink * static_cast<float>(i), 0});
    }
    return p;
}

PropModel RopeSegment(const PropPalette& pal) {
    PropModel p("Stage/RopeSegment", "RopeSegment");
    p.RootMesh(RopeLink(pal, p.model, 0.25f, false));
    return p;
}

// The shaft is the lift's first child; its mesh is one unit tall, so its Y scale is the shaft's
// length (10 here: the platform rides between local y 4.5 and -4.5).
PropModel Lift(const PropPalette& pal) {
    PropModel p("Stage/Lift", "Lift");
    MeshBuilder shaft;
    shaft.SetMaterial(pal(p.model, "steel"));
    for (float x : {-0.95f, 0.95f}) shaft.Box({x, 0, 0.3f}, {0.1f, 1.0f, 0.1f});
    shaft.SetMaterial(pal(p.model, "steelDark"));
    for (int i = 0; i < 10; ++i) shaft.Box({0, -0.45f + 0.1f * i, 0.32f}, {1.8f, 0.012f, 0.03f});
    p.Node("Shaft", shaft, -1, {0, 0, 0}, {1, 0, 0, 0}, {1, 10, 1});
    MeshBuilder platform;
    platform.SetMaterial(pal(p.model, "yellow")).BevelBox({0, -0.1f, 0}, {1.8f, 0.2f, 1.0f}, 0.04f);
    platform.SetMaterial(pal(p.model, "dark"));
    for (int i = 0; i < 5; ++i)
        platform.SetTransform(Place({-0.72f + 0.36f * i, -0.1f, -0.505f}, {0, 0, 45}))
            .Box({0, 0, 0}, {0.1f, 0.1f, 0.01f});
    platform.ResetTransform().SetMaterial(pal(p.model, "steel"));
    for (float x : {-0.85f, 0.85f}) platform.Box({x, 0.2f, 0.3f}, {0.06f, 0.6f, 0.06f});
    platform.Box({0, 0.5f, 0.3f}, {1.76f, 0.06f, 0.06f});
    p.Node("Platform", platform, -1, {0, -4.5f, 0});
    return p;
}

PropModel Spring(const PropPalette& pal) {
    PropModel p("Stage/Spring", "Spring");
    MeshBuilder base;
    base.SetMaterial(pal(p.model, "steelDark")).BevelBox({0, 0.05f, 0}, {0.9f, 0.1f, 0.9f}, 0.03f);
    p.Node("Base", base);
    MeshBuilder coil;
    coil.SetMaterial(pal(p.model, "steel"));
    for (int i = 0; i < 4; ++i) coil.Torus({0, 0.16f + 0.1f * i, 0}, 0.28f, 0.035f, 12, 4);
    p.Node("Coil", coil);
    MeshBuilder top;
    top.SetMaterial(pal(p.model, "red")).BevelBox({0, 0.6f, 0}, {0.9f, 0.12f, 0.9f}, 0.04f);
    top.SetMaterial(pal(p.model, "white")).Box({0, 0.665f, 0}, {0.5f, 0.01f, 0.5f});
    p.Node("Top", top);
    return p;
}

// A disc lying in its node's X-Z plane, so spinning about its Y turns it in place.
MeshBuilder SawDisc(const PropPalette& pal, ModelBuilder& model) {
    MeshBuilder m;
    m.SetMaterial(pal(model, "blade"));
    m.SetTransform(Place({0, 0.03f, 0}, {90, 0, 0})).Extrude(StarOutline(16, 0.75f, 0.62f), 0.06f);
    m.ResetTransform().SetMaterial(pal(model, "steelDark")).Torus({0, 0, 0}, 0.45f, 0.02f, 16, 3);
    return m;
}

// The carrier "Saw" holds the spinning "Blade", whose "Hub" is the axle in the middle.
PropModel Saw(const PropPalette& pal) {
    PropModel p("Stage/Saw", "Saw");
    const int blade = p.Node("Blade", SawDisc(pal, p.model), -1, {0, 0, 0}, Euler({-90, 0, 0}));
    MeshBuilder hub;
    hub.SetMaterial(pal(p.model, "red")).Cylinder({0, -0.06f, 0}, 0.14f, 0.12f, 8);
    hub.SetMaterial(pal(p.model, "steel")).Cylinder({0, 0.06f, 0}, 0.06f, 0.04f, 6);
    p.Node("Hub", hub, blade);
    return p;
}

// A paddle: a hub and a long blade on an axle node turned like the saw's blade.
PropModel Paddle(const PropPalette& pal, bool left) {
    const std::string name = left ? "PaddleL" : "PaddleR";
    PropModel p("Stage/" + name, name);
    MeshBuilder blade;
    blade.SetMaterial(pal(p.model, left ? "blue" : "orange")).BevelBox({0, 0, 0}, {3.0f, 0.2f, 0.35f}, 0.05f);
    blade.SetMaterial(pal(p.model, "white"));
    for (float x : {-1.3f, 1.3f}) blade.Box({x, 0, 0}, {0.2f, 0.21f, 0.36f});
    const int axle = p.Node("Paddle", blade, -1, {0, 0, 0}, Euler({-90, 0, 0}));
    MeshBuilder hub;
    hub.SetMaterial(pal(p.model, "steelDark")).Cylinder({0, -0.15f, 0}, 0.2f, 0.3f, 8);
    p.Node("Hub", hub, axle);
    return p;
}

}  // namespace

void AddStageTraps(const PropPalette& palette, std::vector<PropModel>& out) {
    out.push_back(Bomb(palette, false));
    out.push_back(Bomb(palette, true));
    out.push_back(Rocket(palette));
    out.push_back(Cannon(palette));
    out.push_back(Knife(palette));
    out.push_back(Rope(palette));
    out.push_back(RopeSegment(palette));
    out.push_back(Lift(palette));
    out.push_back(Spring(palette));
    out.push_back(Saw(palette));
    out.push_back(Paddle(palette, true));
    out.push_back(Paddle(palette, false));
}

}  // namespace ew::assetgen
