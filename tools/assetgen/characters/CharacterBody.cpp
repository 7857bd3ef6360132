// Hips, torso, arms and legs with the clothes on them. Each part is built in its joint's space.
#include <algorithm>

#include "CharacterParts.h"

namespace ew::assetgen {

namespace {

// Sides of the body's lathed shapes (skirts, belts, collars).
constexpr int kBodySides = 10;

bool Is(const std::string& v, std::initializer_list<const char*> any) {
    return std::any_of(any.begin(), any.end(), [&](const char* a) { return v == a; });
}

// One-piece clothes hang from the hips as a skirt of the top's colour.
bool LongTop(const CharacterRecipe& r) {
    // This test also decides the pelvis colour, the belt, the hem trim and whether the legs are
    // covered, so adding a top here changes all of these.
    return Is(r.top, {"gown", "robe", "kimono"});
}

// Decides the forearm's colour alone; the upper arm wears the top's colour with any top.
bool LongSleeves(const CharacterRecipe& r) {
    return Is(r.top, {"hoodie", "jacket", "coat", "armor", "robe", "suit", "spacesuit", "kimono", "gown"});
}

// Y = 0 is the hip joint. The chain below picks at most one skirt or coat tail, the longest first,
// so a coat worn with a long skirt gets no tail of its own.
void BuildHips(const CharacterRecipe& r, const CharacterRig& rig, MeshBuilder& m) {
    const Slot pelvis = LongTop(r) || r.top == "dress" ? Slot::Top : Slot::Bottom;
    PaintSlot(m, pelvis).BevelBox({0, -0.02f, 0}, {2 * rig.hipWidth + 0.2f, 0.2f, 0.3f}, 0.05f);
    // The long skirt's hem lies 0.14 short of the full leg length, which leaves room for the
    // shoes, 0.13 high in BuildLeg.
    const float legs = rig.upperLeg + rig.lowerLeg;
    if (LongTop(r) || r.bottom == "long_skirt") {
        // A kimono's long skirt is its own garment (the bottom's colour); gowns and robes are one piece.
        PaintSlot(m, LongTop(r) && r.top != "kimono" ? Slot::Top : Slot::Bottom);
        Frustum(m, -legs + 0.14f, 0.42f * r.width, 0.06f, 0.25f * r.width, kBodySides);
        if (r.top == "gown" || r.tier == 3) {
            PaintSlot(m, Slot::Trim);
            // The band runs from 0.02 below the skirt's edge to 0.06 above it, with slightly
            // larger radii so that it shows outside the cloth.
            Frustum(m, -legs + 0.12f, 0.435f * r.width, -legs + 0.2f, 0.425f * r.width, kBodySides);
        }
    } else if (r.top == "dress" || Is(r.bottom, {"skirt", "kilt"})) {
        PaintSlot(m, r.top == "dress" ? Slot::Top : Slot::Bottom);
        Frustum(m, -0.34f, 0.36f * r.width, 0.06f, 0.25f * r.width, kBodySides);
        if (r.bottom == "kilt") {
            PaintSlot(m, Slot::Trim);
            Frustum(m, -0.22f, 0.33f * r.width, -0.18f, 0.315f * r.width, kBodySides);
            // The bands follow the skirt's taper: at y = -0.1 the skirt's radius is 0.294 and this
            // band's 0.295, both times the width.
            Frustum(m, -0.1f, 0.295f * r.width, -0.06f, 0.285f * r.width, kBodySides);
        }
    } else if (r.top == "coat") {
        PaintSlot(m, Slot::Top);
        Frustum(m, -0.3f, 0.33f * r.width, 0.06f, 0.26f * r.width, kBodySides);
    }
    // Outside the chain, so the apron's lower part is added to whichever bottom was built.
    if (r.top == "apron") {
        PaintSlot(m, Slot::Top2).Box({0, -0.2f, 0.2f}, {0.38f * r.width, 0.42f, 0.02f});
    }
    // A belt: dark for everyday clothes, the gold trim from the rare tier up.
    if (!LongTop(r) && r.top != "dress" && r.top != "spacesuit") {
        PaintSlot(m, r.tier >= 1 ? Slot::Trim : Slot::Dark);
        Frustum(m, 0.02f, 0.255f * r.width, 0.08f, 0.255f * r.width, kBodySides);
    }
}

// Y runs from 0 at the hem to th at the shoulders. Most details are placed by fractions of th and
// tw, so they move with the rig's proportions. A top without a branch below keeps the plain box.
void BuildTorso(const CharacterRecipe& r, const CharacterRig& rig, MeshBuilder& m) {
    const float th = rig.torsoHeight, tw = rig.torsoWidth, front = 0.17f;
    PaintSlot(m, Slot::Top).BevelBox({0, th / 2, 0}, {tw, th, 0.34f}, 0.08f);
    // Starts 0.04 inside the torso and ends 0.05 above it, so no gap shows at the neck.
    PaintSlot(m, Slot::Skin).Cylinder({0, th - 0.04f, 0}, 0.1f, 0.09f, 8);
    auto panel = [&](Slot s, float x, float y, float w, float h) {
        // The torso is 0.34 deep, so its face is at z = 0.17. A panel spans 0.165 to 0.185: its
        // back is sunk into the cloth and its front stands clear, so the two surfaces don't
        // flicker against each other.
        PaintSlot(m, s).Box({x, y, front + 0.005f}, {w, h, 0.02f});
    };
    if (r.top == "tshirt") {
        PaintSlot(m, Slot::Top2).Extrude(StarOutline(5, 0.1f, 0.045f, {0, th * 0.58f}), 0.02f, front - 0.005f);
    } else if (r.top == "hoodie") {
        PaintSlot(m, Slot::Top).BevelBox({0, th - 0.04f, -0.15f}, {tw * 0.8f, 0.18f, 0.16f}, 0.05f);
        panel(Slot::Top2, 0, th * 0.25f, tw * 0.6f, th * 0.22f);
        panel(Slot::White, -0.06f, th * 0.72f, 0.025f, th * 0.2f);
        panel(Slot::White, 0.06f, th * 0.72f, 0.025f, th * 0.2f);
    } else if (r.top == "jacket") {
        panel(Slot::Top2, 0, th / 2, 0.13f, th);
        PaintSlot(m, Slot::Top).BevelBox({0, th - 0.03f, 0}, {tw * 0.75f, 0.08f, 0.38f}, 0.03f);
    } else if (r.top == "striped") {
        // Slightly wider and deeper than the torso, so each stripe runs all the way round, 0.01
        // proud of it.
        for (float y : {0.22f, 0.48f, 0.74f})
            PaintSlot(m, Slot::Top2).Box({0, th * y, 0}, {tw + 0.02f, 0.07f, 0.36f});
    } else if (r.top == "overalls") {
        // The bib covers 0 to 0.64 of the height and the straps 0.44 to 1, so they overlap where
        // the buttons sit at 0.6.
        panel(Slot::Bottom, 0, th * 0.32f, tw * 0.7f, th * 0.64f);
        for (float x : {-tw * 0.28f, tw * 0.28f}) {
            panel(Slot::Bottom, x, th * 0.72f, 0.07f, th * 0.56f);
            PaintSlot(m, Slot::Bottom).Box({x, th * 0.7f, -front - 0.005f}, {0.07f, th * 0.6f, 0.02f});
            PaintSlot(m, Slot::Trim).Sphere({x, th * 0.6f, front + 0.02f}, Vec3(0.025f), 3, 6);
        }
    } else if (r.top == "apron") {
        panel(Slot::Top2, 0, th * 0.45f, tw * 0.72f, th * 0.8f);
        panel(Slot::Top2, 0, th * 0.92f, tw * 0.3f, th * 0.12f);
    } else if (r.top == "coat" || r.top == "suit") {
        // A suit's shirt is white, which leaves the second colour for its tie; a coat shows that
        // colour as the shirt.
        const Slot shirt = r.top == "suit" ? Slot::White : Slot::Top2;
        PaintSlot(m, shirt).Extrude({{-0.09f, th}, {0.09f, th}, {0, th * 0.45f}}, 0.02f, front);
        if (r.top == "suit")
            PaintSlot(m, Slot::Top2)
                .Extrude({{-0.025f, th - 0.03f},
                          {0.025f, th - 0.03f},
                          {0.04f, th * 0.55f},
                          {0, th * 0.45f},
                          {-0.04f, th * 0.55f}},
                         0.02f, front + 0.015f);
        // Both buttons lie below the shirt's point, which is at 0.45 of the height.
        for (float y : {0.3f, 0.15f})
            PaintSlot(m, Slot::Trim).Sphere({0, th * y, front + 0.01f}, Vec3(0.025f), 3, 6);
    } else if (r.top == "armor") {
        PaintSlot(m, Slot::Top2).BevelBox({0, th * 0.56f, 0.02f}, {tw + 0.06f, th * 0.72f, 0.34f}, 0.07f);
        // Turning 90 degrees about X points +Y to the front, so the upright cylinder becomes a
        // six-sided badge facing forwards.
        PaintSlot(m, Slot::Trim).SetTransform(Place({0, th * 0.6f, front + 0.04f}, {90, 0, 0}));
        m.Cylinder({0, -0.01f, 0}, 0.08f, 0.03f, 6);
        // The transform stays set on the mesh, so without this the shapes added later would be
        // turned as well.
        m.ResetTransform();
    } else if (r.top == "robe" || r.top == "gown") {
        panel(Slot::Trim, 0, th / 2, 0.08f, th);
        if (r.top == "gown") PaintSlot(m, Slot::Prop2).Sphere({0, th * 0.8f, front + 0.03f}, Vec3(0.045f), 3, 6);
    } else if (r.top == "dress") {
        PaintSlot(m, Slot::Top2).Lathe({{0, th - 0.1f}, {0.2f, th - 0.1f}, {0.16f, th}, {0, th}}, 10);
    } else if (r.top == "kimono") {
        PaintSlot(m, Slot::Top2)
            .Extrude({{-0.1f, th}, {-0.04f, th}, {0.05f, th * 0.35f}, {-0.01f, th * 0.35f}}, 0.02f, front);
        PaintSlot(m, Slot::Top2)
            .Extrude({{0.04f, th}, {0.1f, th}, {0.01f, th * 0.35f}, {-0.05f, th * 0.35f}}, 0.02f,
                     front + 0.005f);
        // The sash covers 0.08 to 0.32 of the height, just under the collar bands, which end at
        // 0.35; the bow goes on the back, at negative z.
        PaintSlot(m, Slot::Trim).Box({0, th * 0.2f, 0}, {tw + 0.04f, th * 0.24f, 0.38f});
        PaintSlot(m, Slot::Trim).BevelBox({0, th * 0.22f, -0.22f}, {0.22f, 0.14f, 0.1f}, 0.03f);
    } else if (r.top == "spacesuit") {
        panel(Slot::Top2, 0, th * 0.55f, tw * 0.55f, th * 0.3f);
        // The lights reach z = 0.2, past the chest panel's face at 0.185.
        for (float x : {-0.06f, 0.0f, 0.06f})
            PaintSlot(m, Slot::Glow).Box({x, th * 0.55f, front + 0.02f}, {0.03f, 0.03f, 0.02f});
        PaintSlot(m, Slot::Top2).Box({0, th * 0.05f, 0}, {tw + 0.02f, 0.06f, 0.36f});
    }
    // The highest tier carries a trim along the hem.
    if (r.tier == 3 && !LongTop(r)) PaintSlot(m, Slot::Trim).Box({0, 0.035f, 0}, {tw + 0.02f, 0.05f, 0.36f});
}

// Both parts hang down from their joint at y = 0. The upper capsule ends 0.04 below the elbow and
// the lower one starts 0.07 above it, so a bent arm stays closed.
void BuildArm(const CharacterRecipe& r, const CharacterRig& rig, MeshBuilder& upper, MeshBuilder& lower) {
    PaintSlot(upper, Slot::Top).Capsule({0, -rig.upperArm - 0.04f, 0}, 0.09f, rig.upperArm + 0.13f, 8, 2);
    if (r.top == "armor") PaintSlot(upper, Slot::Top2).Sphere({0, 0.01f, 0}, {0.15f, 0.11f, 0.15f}, 4, 8);
    if (r.top == "gown" || r.top == "dress")
        PaintSlot(upper, Slot::Top).Sphere({0, -0.03f, 0}, {0.13f, 0.12f, 0.13f}, 4, 8);
    const Slot forearm = LongSleeves(r) ? Slot::Top : Slot::Skin;
    PaintSlot(lower, forearm).Capsule({0, -rig.lowerArm, 0}, 0.08f, rig.lowerArm + 0.07f, 8, 2);
    // A wide sleeve end over the forearm, flaring from radius 0.09 at its top to 0.15 near the
    // wrist.
    if (r.top == "robe" || r.top == "kimono")
        PaintSlot(lower, Slot::Top).Cylinder({0, -rig.lowerArm + 0.01f, 0}, 0.15f, 0.16f, 8, 0.09f);
    const Slot hand = Is(r.top, {"armor", "spacesuit"}) ? Slot::Top2 : Slot::Skin;
    // The hand's centre is 0.05 below the forearm's end and its half height is 0.1, so the two
    // overlap.
    PaintSlot(lower, hand).Sphere({0, -rig.lowerArm - 0.05f, 0}, {0.095f, 0.1f, 0.095f}, 4, 8);
}

void BuildLeg(const CharacterRecipe& r, const CharacterRig& rig, MeshBuilder& upper, MeshBuilder& lower) {
    // A long top overrides the bottom: a gown with shorts gets covered legs and no shorts.
    const bool bareLegs = !LongTop(r) && (r.top == "dress" || Is(r.bottom, {"shorts", "skirt", "kilt"}));
    const Slot thigh = bareLegs ? Slot::Skin : (r.top == "spacesuit" ? Slot::Top : Slot::Bottom);
    // Reaches 0.03 below the knee, while the shin starts 0.03 above it, so the joint stays covered
    // when it bends.
    PaintSlot(upper, thigh).Cylinder({0, -rig.upperLeg - 0.03f, 0}, 0.1f, rig.upperLeg + 0.07f, 8, 0.115f);
    // Covers the upper half of the thigh, with radii just above the leg's own so that the cloth
    // lies outside it.
    if (r.bottom == "shorts" && !LongTop(r) && r.top != "dress")
        PaintSlot(upper, Slot::Bottom)
            .Cylinder({0, -rig.upperLeg * 0.5f, 0}, 0.125f, rig.upperLeg * 0.5f + 0.05f, 8, 0.13f);
    Slot shin = bareLegs ? Slot::Skin : thigh;
    // Set after the general rule, so a kilt gives white shins in place of bare ones.
    if (r.bottom == "kilt") shin = Slot::White;
    PaintSlot(lower, shin).Cylinder({0, -rig.lowerLeg + 0.09f, 0}, 0.085f, rig.lowerLeg - 0.06f, 8, 0.1f);
    // The sole lies exactly at -lowerLeg and the shin sinks 0.04 into the shoe. The shift along +Z
    // makes the toe longer than the heel.
    PaintSlot(lower, Slot::Shoes).BevelBox({0, -rig.lowerLeg + 0.065f, 0.04f}, {0.19f, 0.13f, 0.3f}, 0.04f);
}

}  // namespace

// Both sides get identical geometry with no mirroring, which works because the arm and leg shapes
// are centred on x = 0. A shape added off that line would need mirroring for one side.
void BuildBody(const CharacterRecipe& recipe, const CharacterRig& rig, PartMeshes& parts) {
    BuildHips(recipe, rig, parts[CharacterRig::kHips]);
    BuildTorso(recipe, rig, parts[CharacterRig::kTorso]);
    for (const char* side : {"L", "R"}) {
        BuildArm(recipe, rig, parts[std::string("UpperArm_") + side], parts[std::string("LowerArm_") + side]);
        BuildLeg(recipe, rig, parts[std::string("UpperLeg_") + side], parts[std::string("LowerLeg_") + side]);
    }
}

}  // namespace ew::assetgen
