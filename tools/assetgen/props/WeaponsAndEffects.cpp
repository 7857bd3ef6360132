// What enemies hold, throw, shoot and cast, and the effects that bursts, explosions, fire and beams
// show. Held weapons point along their node's +Y (the prefab turns them out of the hand); flying
// ones (arrow, spell) along +Z, their direction of flight.
#include <cmath>

#include "PropModel.h"

namespace ew::assetgen {

namespace {

// The blade's outline starts at x = 0.02, inside the shaft's radius of 0.04, so the two overlap
// without a gap. Extruding 0.05 from z = -0.025 centres the blade on the shaft.
PropModel Axe(const PropPalette& pal) {
    PropModel p("Weapon/Axe", "Axe");
    MeshBuilder m;
    m.SetMaterial(pal(p.model, "wood")).Cylinder({0, -0.1f, 0}, 0.04f, 0.8f, 6);
    m.SetMaterial(pal(p.model, "blade"))
        .Extrude({{0.02f, 0.5f}, {0.3f, 0.4f}, {0.34f, 0.6f}, {0.3f, 0.78f}, {0.02f, 0.66f}}, 0.05f, -0.025f);
    p.RootMesh(m);
    return p;
}

// The parts overlap at the guard, which covers y = 0.07 to 0.13: the blade starts at 0.12 and the
// grip, 0.22 long from -0.12, ends at 0.10. Moving one part alone can open a gap.
PropModel Sword(const PropPalette& pal) {
    PropModel p("Weapon/Sword", "Sword");
    MeshBuilder m;
    m.SetMaterial(pal(p.model, "blade"))
        .Extrude({{-0.07f, 0.12f}, {0.07f, 0.12f}, {0.07f, 1.0f}, {0, 1.12f}, {-0.07f, 1.0f}}, 0.04f, -0.02f);
    m.SetMaterial(pal(p.model, "gold")).BevelBox({0, 0.1f, 0}, {0.36f, 0.06f, 0.08f}, 0.02f);
    m.SetMaterial(pal(p.model, "dark")).Cylinder({0, -0.12f, 0}, 0.04f, 0.22f, 6);
    p.RootMesh(m);
    return p;
}

PropModel Hammer(const PropPalette& pal) {
    PropModel p("Weapon/Hammer", "Hammer");
    MeshBuilder m;
    m.SetMaterial(pal(p.model, "wood")).Cylinder({0, -0.1f, 0}, 0.045f, 0.85f, 6);
    m.SetMaterial(pal(p.model, "steel")).BevelBox({0, 0.78f, 0}, {0.5f, 0.28f, 0.28f}, 0.05f);
    m.SetMaterial(pal(p.model, "steelDark"));
    // The head ends at x = 0.25 each way. These plates cover 0.245 to 0.275 and are slightly
    // taller and deeper than the head, so they sink into it and no faces coincide.
    for (float x : {-0.26f, 0.26f}) m.Box({x, 0.78f, 0}, {0.03f, 0.3f, 0.3f});
    p.RootMesh(m);
    return p;
}

// Builds both variants, which share the wood and string materials but differ in layout: the bow's
// limbs run along Y, the crossbow's along X across a stock.
PropModel Bow(const PropPalette& pal, bool crossbow) {
    PropModel p(crossbow ? "Weapon/Crossbow" : "Weapon/Bow", crossbow ? "Crossbow" : "Bow");
    MeshBuilder m;
    m.SetMaterial(pal(p.model, "wood"));
    if (crossbow) {
        m.BevelBox({0, 0.3f, 0}, {0.08f, 0.7f, 0.1f}, 0.02f);
        // The quarter turn about Z lays the upright cylinder along X; starting it at -0.35 centres
        // its 0.7 length on the stock.
        m.SetTransform(Place({0, 0.55f, 0}, {0, 0, 90})).Cylinder({0, -0.35f, 0}, 0.03f, 0.7f, 5);
        // A transform stays in force until it is replaced, so without this the string would be
        // turned along with the limbs.
        m.ResetTransform();
    } else {
        // Six straight pieces approximate an arc from -1.1 to 1.1 radians. The tips lie at y = 0.5
        // ± 0.446, and the arc's middle bulges forward to z = 0.15.
        for (int i = 0; i < 6; ++i) {
            const float a0 = -1.1f + 2.2f * static_cast<float>(i) / 6.0f,
                        a1 = -1.1f + 2.2f * static_cast<float>(i + 1) / 6.0f;
            const Vec3 from{0, 0.5f + 0.5f * std::sin(a0), 0.25f * std::cos(a0) - 0.1f},
                to{0, 0.5f + 0.5f * std::sin(a1), 0.25f * std::cos(a1) - 0.1f};
            // Along places the cylinder's foot at `from` and points it at `to`; using the distance
            // as its length makes each piece end where the next begins.
            m.SetTransform(Along(from, to - from)).Cylinder({0, 0, 0}, 0.03f, glm::length(to - from), 5);
        }
        // The string below is given in model space, so the last piece's transform has to go first.
        m.ResetTransform();
    }
    m.SetMaterial(pal(p.model, "white"));
    if (crossbow)
        m.Box({0, 0.55f, -0.1f}, {0.68f, 0.01f, 0.01f});
    else
        m.Box({0, 0.5f, 0.02f - 0.1f - 0.25f * 0.45f}, {0.01f, 0.9f, 0.01f});
    p.RootMesh(m);
    return p;
}

PropModel Wand(const PropPalette& pal) {
    PropModel p("Weapon/Wand", "Wand");
    MeshBuilder m;
    // The last argument narrows the stick from 0.03 to 0.02. It ends at y = 0.5, inside the orb,
    // whose lowest point is 0.47.
    m.SetMaterial(pal(p.model, "woodDark")).Cylinder({0, -0.1f, 0}, 0.03f, 0.6f, 6, 0.02f);
    m.SetMaterial(pal(p.model, "magic")).IcoSphere({0, 0.55f, 0}, {0.08f, 0.08f, 0.08f}, 1);
    p.RootMesh(m);
    return p;
}

// The arrow flies along +Z; Arrow stops its body on impact, Arrow2 makes it stick.
PropModel Arrow(const PropPalette& pal) {
    PropModel p("Weapon/Arrow", "Arrow");
    MeshBuilder m;
    // A quarter turn about X points the cylinder along +Z: the shaft runs from z = -0.4 to 0.35,
    // exactly where the head's base is placed.
    m.SetMaterial(pal(p.model, "wood"))
        .SetTransform(Place({0, 0, -0.4f}, {90, 0, 0}))
        .Cylinder({0, 0, 0}, 0.02f, 0.75f, 5);
    m.SetMaterial(pal(p.model, "steel"))
        .SetTransform(Place({0, 0, 0.35f}, {90, 0, 0}))
        .Cone({0, 0, 0}, 0.05f, 0.14f, 5);
    m.SetMaterial(pal(p.model, "red"));
    // Two thin plates crossed at a right angle about the line of flight make four fletchings.
    for (float a : {0.0f, 90.0f})
        m.SetTransform(Place({0, 0, -0.35f}, {0, 0, a})).Box({0, 0, 0}, {0.14f, 0.01f, 0.12f});
    p.RootMesh(m);
    return p;
}

// The witch's homing spell: a glowing orb in a see-through shell.
PropModel Spell(const PropPalette& pal) {
    PropModel p("Weapon/Spell", "Spell");
    MeshBuilder core;
    core.SetMaterial(pal(p.model, "magic")).IcoSphere({0, 0, 0}, {0.18f, 0.18f, 0.18f}, 1);
    // Core and shell go into separate named nodes, where the other models here have a single root
    // mesh.
    p.Node("Core", core);
    MeshBuilder shell;
    shell.SetMaterial(pal.Blended(p.model, "magicGlow", 0.4f)).IcoSphere({0, 0, 0}, {0.32f, 0.32f, 0.32f}, 1);
    p.Node("Shell", shell);
    return p;
}

// What the crow drops: a small egg-shaped bomb.
PropModel CrowDrop(const PropPalette& pal) {
    PropModel p("Weapon/CrowDrop", "CrowDrop");
    MeshBuilder m;
    m.SetMaterial(pal(p.model, "bomb")).Sphere({0, 0, 0}, {0.22f, 0.28f, 0.22f}, 5, 8);
    // The band's radius of 0.225 is just above the body's 0.22, so it shows as a raised stripe
    // around the middle.
    m.SetMaterial(pal(p.model, "red")).Cylinder({0, -0.03f, 0}, 0.225f, 0.06f, 8);
    p.RootMesh(m);
    return p;
}

// The plant's breath: a see-through cone along +Z from the mouth.
PropModel Breath(const PropPalette& pal) {
    PropModel p("Effect/Breath", "Breath");
    MeshBuilder m;
    // Turned by -90 degrees the cylinder runs back from z = 2 to the origin, so its first radius,
    // 0.7, is the far end and 0.1 is the mouth.
    m.SetMaterial(pal.Blended(p.model, "poison", 0.5f))
        .SetTransform(Place({0, 0, 2.0f}, {-90, 0, 0}))
        .Cylinder({0, 0, 0}, 0.7f, 2.0f, 8, 0.1f);
    for (int i = 0; i < 4; ++i) {
        // The puffs sit at z = 0.5, 0.95, 1.4 and 1.85, on alternating sides, and grow from 0.12
        // to 0.30 as the cone widens.
        const float z = 0.5f + 0.45f * i;
        m.SetTransform(Place({0.15f * ((i % 2) ? 1.0f : -1.0f), 0.1f, z}))
            .IcoSphere({0, 0, 0}, Vec3(0.12f + 0.06f * i), 0);
    }
    p.RootMesh(m);
    return p;
}

PropModel Flame(const PropPalette& pal) {
    PropModel p("Effect/Fire", "Fire");
    // A profile of radius and height for the lathe. It begins and ends at radius 0, so the turned
    // shape is closed at both ends, and it is widest, 0.7 r, at about a third of its height.
    auto drop = [](float r, float h) {
        return std::vector<Vec2>{
            {0, 0}, {0.55f * r, 0.12f * h}, {0.7f * r, 0.32f * h}, {0.5f * r, 0.62f * h}, {0, h}};
    };
    MeshBuilder m;
    m.SetMaterial(pal.Blended(p.model, "flame", 0.85f));
    // Three drops side by side, 0.22 apart, the middle one half as tall again as its neighbours.
    for (int i = 0; i < 3; ++i) m.Lathe(drop(0.35f, i == 1 ? 0.9f : 0.6f), 6, {-0.22f + 0.22f * i, 0, 0});
    m.SetMaterial(pal(p.model, "flameCore")).Lathe(drop(0.25f, 0.5f), 6);
    p.RootMesh(m);
    return p;
}

// A burst: a star of spikes around a bright core.
PropModel Burst(const PropPalette& pal, const std::string& key, const std::string& name,
                const std::string& color, float size) {
    // All lengths scale with size, so one shape serves the small bursts and the explosion: at size
    // 2 the spike tips reach 1.6 from the centre.
    PropModel p(key, name);
    MeshBuilder m;
    m.SetMaterial(pal(p.model, "flameCore")).IcoSphere({0, 0, 0}, Vec3(0.35f * size), 1);
    m.SetMaterial(pal.Blended(p.model, color, 0.8f));
    for (int i = 0; i < 12; ++i) {
        // Steps of the golden angle combined with evenly spaced heights spread the 12 directions
        // over a sphere without clumps. The half step keeps y within ±0.917, so no spike points
        // straight up or down.
        const float a = 2.39996f * static_cast<float>(i),
                    y = 1.0f - 2.0f * (static_cast<float>(i) + 0.5f) / 12.0f;
        const float r = std::sqrt(1 - y * y);
        // Each spike starts at 0.2 of the size, inside the core's radius of 0.35, so its base is
        // hidden.
        m.SetTransform(Along({0, 0, 0}, {r * std::cos(a), y, r * std::sin(a)}))
            .Cone({0, 0.2f * size, 0}, 0.16f * size, 0.6f * size, 5);
    }
    p.RootMesh(m);
    return p;
}

// Both ends share a solid orb inside a see-through glow. Only the far end gets the ring, whose
// inner edge at 0.27 clears the glow's radius of 0.25.
PropModel BeamEnd(const PropPalette& pal, bool start) {
    PropModel p(start ? "Effect/BeamStart" : "Effect/BeamEnd", start ? "BeamStart" : "BeamEnd");
    MeshBuilder m;
    m.SetMaterial(pal(p.model, "laser")).IcoSphere({0, 0, 0}, Vec3(0.12f), 1);
    m.SetMaterial(pal.Blended(p.model, "laser", 0.45f)).IcoSphere({0, 0, 0}, Vec3(0.25f), 1);
    if (!start) m.SetTransform(Place({0, 0, 0}, {90, 0, 0})).Torus({0, 0, 0}, 0.3f, 0.03f, 12, 4);
    p.RootMesh(m);
    return p;
}

PropModel Trail(const PropPalette& pal) {
    PropModel p("Effect/Trail", "Trail");
    MeshBuilder m;
    m.SetMaterial(pal.Blended(p.model, "white", 0.5f));
    // Pieces 0.25 long start every 0.3 backwards from the origin, which leaves gaps of 0.05, and
    // thin from 0.08 to 0.04 so the trail tapers away behind the flight.
    for (int i = 0; i < 3; ++i)
        m.SetTransform(Place({0, 0, -0.3f * i}, {90, 0, 0})).Cylinder({0, 0, 0}, 0.08f - 0.02f * i, 0.25f, 6);
    p.RootMesh(m);
    return p;
}

}  // namespace

// Appends 17 models and leaves what `out` already holds in place. A new model needs its own line
// here, and its key must differ from the others.
void AddWeaponsAndEffects(const PropPalette& palette, std::vector<PropModel>& out) {
    out.push_back(Axe(palette));
    out.push_back(Sword(palette));
    out.push_back(Hammer(palette));
    out.push_back(Bow(palette, false));
    out.push_back(Bow(palette, true));
    out.push_back(Wand(palette));
    out.push_back(Arrow(palette));
    out.push_back(Spell(palette));
    out.push_back(CrowDrop(palette));
    out.push_back(Breath(palette));
    out.push_back(Flame(palette));
    out.push_back(Burst(palette, "Effect/Burst", "Burst", "flame", 1.0f));
    out.push_back(Burst(palette, "Effect/Explosion", "Explosion", "ember", 2.0f));
    out.push_back(Burst(palette, "Effect/SpellBurst", "SpellBurst", "magicGlow", 0.8f));
    out.push_back(BeamEnd(palette, true));
    out.push_back(BeamEnd(palette, false));
    out.push_back(Trail(palette));
}

}  // namespace ew::assetgen
