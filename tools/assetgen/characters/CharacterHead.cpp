// The head in the Head joint's space: a big round head (the joint is at the neck), its face, hair,
// beard, face accessories and headwear.
#include <algorithm>
#include <cmath>
#include <numbers>

#include "CharacterParts.h"

namespace ew::assetgen {

namespace {

// Adds the shapes of a character's head to one mesh, picking them by comparing the recipe's
// strings. BuildHead draws the skin first, then hands the same builder to the face, beard, hair,
// face items and headwear in turn. The builder's current slot and transform stay in force for
// later shapes, so each step paints a slot before it draws and resets any transform it has set.
// Most heights are offsets from C, with +Y up and +Z forwards. A string that matches no branch
// adds no shape of its own.
constexpr float C = CharacterRig::kHeadCentre;
// Sides of the headwear's lathed bands and crowns.
constexpr int kHeadwearSides = 12;

// A closed dome of a sphere of `radius` around the head's centre, from `fromDegrees` (0 is the
// bottom pole, 90 the equator) up to the top.
void Dome(MeshBuilder& m, float radius, float fromDegrees, int sides = 12) {
    std::vector<Vec2> profile;
    const float from = glm::radians(fromDegrees);
    // Starting on the axis at the rim's height gives the dome a flat floor, so it stays closed
    // from below. Angles above 90 lift the rim over the centre: radius 0.44 from 100 degrees puts
    // it near C + 0.076.
    profile.emplace_back(0, C - radius * std::cos(from));
    const int steps = 4;
    for (int i = 0; i <= steps; ++i) {
        const float phi = from + (kPi - from) * static_cast<float>(i) / steps;
        profile.emplace_back(radius * std::sin(phi), C - radius * std::cos(phi));
    }
    m.Lathe(profile, sides);
}

// A disc facing forward (+Z) at `center`.
void FrontDisc(MeshBuilder& m, Vec3 center, float radius, float thickness, int sides = 8) {
    // The quarter turn about X points the cylinder's axis along +Z. Starting it half a thickness
    // back makes center the middle of the disc, so its front face is at center.z + thickness / 2.
    // The reset also drops any transform the caller had set.
    m.SetTransform(Place(center, {90, 0, 0}));
    m.Cylinder({0, -thickness / 2, 0}, radius, thickness, sides);
    m.ResetTransform();
}

void FrontRing(MeshBuilder& m, Vec3 center, float radius, float tube) {
    m.SetTransform(Place(center, {90, 0, 0}));
    m.Torus({0, 0, 0}, radius, tube, 10, 4);
    m.ResetTransform();
}

void ConeAlong(MeshBuilder& m, Vec3 base, Vec3 direction, float radius, float height, int sides = 6) {
    m.SetTransform(Along(base, direction));
    m.Cone({0, 0, 0}, radius, height, sides);
    m.ResetTransform();
}

void CapsuleAlong(MeshBuilder& m, Vec3 base, Vec3 direction, float radius, float length) {
    m.SetTransform(Along(base, direction));
    m.Capsule({0, 0, 0}, radius, length, 8, 2);
    m.ResetTransform();
}

// A point on the head's hair dome at elevation and azimuth in degrees (azimuth 0 is the front).
Vec3 OnDome(float elevation, float azimuth, float radius) {
    // Elevation may exceed 90: its cosine turns negative, so the point passes over the top and
    // down the back at the same azimuth. Azimuth 90 is the +X side.
    const float e = glm::radians(elevation), a = glm::radians(azimuth);
    return {radius * std::cos(e) * std::sin(a), C + radius * std::sin(e), radius * std::cos(e) * std::cos(a)};
}

void Face(const CharacterRecipe& r, MeshBuilder& m) {
    // The eye at negative x is left out under a patch, the side on which FaceItems places the
    // disc. A change of side has to be made in both functions.
    const bool patch = std::find(r.face.begin(), r.face.end(), "eyepatch") != r.face.end();
    for (float x : {0.14f, -0.14f}) {
        if (patch && x < 0) continue;
        PaintSlot(m, Slot::Eyes).Sphere({x, C - 0.01f, 0.36f}, {0.05f, 0.075f, 0.035f}, 4, 8);
        // The glint's front is at z 0.402, just ahead of the eye's 0.395, so it is not swallowed.
        // Both glints shift towards +X rather than mirroring, as if lit from one side.
        PaintSlot(m, Slot::White).Sphere({x + 0.015f, C + 0.02f, 0.392f}, {0.018f, 0.022f, 0.01f}, 3, 5);
    }
    PaintSlot(m, Slot::Skin).Sphere({0, C - 0.07f, 0.395f}, {0.032f, 0.03f, 0.028f}, 3, 6);
    for (float x : {0.4f, -0.4f}) PaintSlot(m, Slot::Skin).Sphere({x, C - 0.02f, 0}, {0.05f, 0.08f, 0.06f}, 3, 6);
    const bool beard = r.beard == "full" || r.beard == "long";
    // The beard's surface reaches about z 0.415 at this height, which would bury a mouth whose
    // front is at 0.405. Moving the box forwards puts its front at 0.43.
    PaintSlot(m, Slot::Mouth).BevelBox({0, C - 0.16f, beard ? 0.415f : 0.39f}, {0.09f, 0.03f, 0.03f}, 0.01f);
    // Cheeks are drawn for every recipe; the blush item only widens them from 0.05 to 0.065.
    // FaceItems therefore has no branch for it.
    const bool blush = std::find(r.face.begin(), r.face.end(), "blush") != r.face.end();
    for (float x : {0.22f, -0.22f})
        PaintSlot(m, Slot::Cheek).Sphere({x, C - 0.1f, 0.33f}, {blush ? 0.065f : 0.05f, 0.035f, 0.02f}, 3, 6);
}

// A moustache sits on the beard where there is one.
float MustacheDepth(const CharacterRecipe& r) {
    return r.beard == "full" || r.beard == "long" ? 0.425f : 0.4f;
}

void Beard(const CharacterRecipe& r, MeshBuilder& m) {
    PaintSlot(m, Slot::Hair);
    if (r.beard == "full" || r.beard == "long") {
        m.Sphere({0, C - 0.2f, 0.06f}, {0.39f, 0.24f, 0.36f}, 5, 10);
        if (r.beard == "long") ConeAlong(m, {0, C - 0.3f, 0.24f}, {0, -1, 0.25f}, 0.2f, 0.45f, 8);
    }
    if (r.beard == "mustache" || r.beard == "full" || r.beard == "long")
        for (float s : {1.0f, -1.0f}) {
            // Each half is rolled by the opposite angle, so both outer ends droop. The sphere is
            // drawn at the origin because the transform carries its position.
            m.SetTransform(Place({s * 0.065f, C - 0.115f, MustacheDepth(r)}, {0, 0, s * -12}));
            m.Sphere({0, 0, 0}, {0.085f, 0.035f, 0.04f}, 3, 6);
            m.ResetTransform();
        }
    if (r.beard == "stubble") m.Sphere({0, C - 0.31f, 0.26f}, {0.07f, 0.06f, 0.05f}, 3, 6);
}

// Two styles leave early: none draws nothing, and a mohawk draws its cones on a bare scalp. Every
// other name gets the cap and back shell first, then its own details, so an unknown style still
// yields plain short hair.
void Hair(const CharacterRecipe& r, MeshBuilder& m) {
    const std::string& s = r.hair;
    if (s == "none") return;
    PaintSlot(m, Slot::Hair);
    if (s == "mohawk") {
        for (int i = 0; i < 6; ++i) {
            // The six elevations run from 35 to 145 degrees in steps of 22. Those past 90 land
            // behind the top, so a single azimuth of 0 covers the whole crest.
            const float e = 35.0f + 22.0f * static_cast<float>(i);  // front over the top to the back
            const Vec3 p = OnDome(e, 0, 0.38f);
            const Vec3 dir = glm::normalize(p - Vec3(0, C, 0));
            // The base starts 0.05 inside the dome's radius, which keeps the cone's flat end from
            // showing over the curved scalp.
            ConeAlong(m, p - dir * 0.05f, dir, 0.09f, 0.3f, 5);
        }
        return;
    }
    const bool flame = s == "flame";
    // The rim near C + 0.076 clears the eyes, whose tops are at C + 0.065. Lowering the start
    // angle much would bring the hair over them.
    Dome(m, 0.44f, 100);
    // Shifted backwards, this shell covers the sides and the nape. Its front reaches only z 0.35,
    // inside the face's front facet at about 0.396, so it does not cover the features.
    m.Sphere({0, C - 0.03f, -0.05f}, {0.44f, 0.4f, 0.4f}, 5, 12);
    if (s == "spiky" || flame) {
        const int n = flame ? 9 : 7;
        for (int i = 0; i < n; ++i) {
            // The fan runs from -150 to 150 degrees and leaves a 60 degree gap at the back. Seven
            // spikes are 50 degrees apart and nine are 37.5 apart; dividing by n - 1 puts one on
            // each end.
            const float a = -150.0f + 300.0f * static_cast<float>(i) / static_cast<float>(n - 1);
            const float e = 40.0f + 25.0f * static_cast<float>(i % 2);
            const Vec3 p = OnDome(e, a, 0.4f);
            Vec3 dir = glm::normalize(p - Vec3(0, C, 0));
            // The added vector outweighs the unit outward direction, so flames rise steeply and
            // lean slightly back instead of radiating. Normalizing again keeps the 0.06 sinking
            // distance below true.
            if (flame) dir = glm::normalize(dir + Vec3(0, 1.6f, -0.2f));
            if (flame) PaintSlot(m, i % 2 ? Slot::Glow : Slot::Hair);
            ConeAlong(m, p - dir * 0.06f, dir, flame ? 0.13f : 0.11f, flame ? 0.42f + 0.1f * (i % 3) : 0.26f,
                      5);
        }
        // The last flame has the even index 8 and was painted with Hair, so this central tongue
        // takes the hair colour too. A different flame count could leave Glow in force here.
        if (flame) ConeAlong(m, {0, C + 0.36f, 0}, {0, 1, -0.15f}, 0.18f, 0.55f, 6);
    } else if (s == "curly") {
        for (int i = 0; i < 14; ++i) {
            // Seven steps of 51.4 degrees make almost a full turn, so the balls form two rounds,
            // while the remainder scatters their elevations from 20 to 79 degrees without random
            // numbers.
            const float a = static_cast<float>(i) * 51.4f;
            const float e = 20.0f + static_cast<float>((i * 37) % 60);
            // A cosine above 0.5 means within 60 degrees of the front. Ball 0 at elevation 20 is
            // dropped, while ball 7, at nearly the same azimuth but elevation 39, stays as a
            // fringe.
            if (std::cos(glm::radians(a)) > 0.5f && e < 35) continue;  // keep the face free
            m.IcoSphere(OnDome(e, a, 0.42f), Vec3(0.12f), 0);
        }
    } else if (s == "long") {
        m.BevelBox({0, C - 0.27f, -0.22f}, {0.72f, 0.75f, 0.2f}, 0.08f);
        for (float x : {0.37f, -0.37f}) m.BevelBox({x, C - 0.14f, 0.04f}, {0.12f, 0.52f, 0.24f}, 0.05f);
    } else if (s == "bob") {
        // Straight sides down to the jaw and a full back, leaving the cheeks and chin free.
        for (float x : {0.4f, -0.4f}) m.BevelBox({x, C - 0.08f, -0.04f}, {0.12f, 0.5f, 0.56f}, 0.05f);
        m.BevelBox({0, C - 0.14f, -0.25f}, {0.8f, 0.42f, 0.26f}, 0.09f);
    } else if (s == "ponytail") {
        m.Sphere({0, C + 0.16f, -0.41f}, Vec3(0.08f), 3, 6);
        CapsuleAlong(m, {0, C + 0.16f, -0.44f}, {0, -1, -0.35f}, 0.1f, 0.55f);
    } else if (s == "pigtails") {
        for (float x : {0.42f, -0.42f}) {
            m.Sphere({x, C - 0.02f, -0.08f}, Vec3(0.12f), 4, 8);
            // Scaling the sideways lean by x mirrors it, so both tails swing outwards from the
            // head.
            CapsuleAlong(m, {x * 1.05f, C - 0.02f, -0.08f}, {x * 0.3f, -1, 0}, 0.09f, 0.42f);
        }
    } else if (s == "braids") {
        for (float x : {0.32f, -0.32f}) {
            for (int i = 0; i < 5; ++i)
                m.Sphere({x, C - 0.2f - 0.1f * static_cast<float>(i), 0.08f}, Vec3(0.075f - 0.004f * i), 3,
                         6);
            // The tie borrows the headwear's second colour, even when no headwear is worn. Hair
            // has to be painted again afterwards, or the second braid would come out in the tie's
            // colour.
            PaintSlot(m, Slot::Hat2).Sphere({x, C - 0.72f, 0.08f}, Vec3(0.05f), 3, 6);
            PaintSlot(m, Slot::Hair);
        }
    } else if (s == "bun") {
        m.Sphere({0, C + 0.38f, -0.16f}, Vec3(0.17f), 4, 8);
    } else if (s == "twintails") {
        for (float x : {0.38f, -0.38f}) {
            m.Sphere({x, C + 0.22f, -0.1f}, Vec3(0.11f), 4, 8);
            CapsuleAlong(m, {x * 1.1f, C + 0.22f, -0.12f}, {x * 0.5f, -1, -0.1f}, 0.1f, 0.85f);
            PaintSlot(m, Slot::Hat2).BevelBox({x, C + 0.3f, -0.1f}, {0.1f, 0.12f, 0.2f}, 0.03f);
            PaintSlot(m, Slot::Hair);
        }
    }
}

// Items are drawn in list order and may be combined, since each branch paints its own slots and
// depends on no earlier item.
void FaceItems(const CharacterRecipe& r, MeshBuilder& m) {
    for (const std::string& item : r.face) {
        if (item == "glasses") {
            PaintSlot(m, Slot::Dark);
            for (float x : {0.14f, -0.14f}) FrontRing(m, {x, C - 0.01f, 0.41f}, 0.085f, 0.016f);
            // The bridge ends at x 0.05 on either side, within the rings' tubes, which span 0.039
            // to 0.071 at their inner edges. Moving the rings apart calls for a longer bridge.
            m.Box({0, C, 0.41f}, {0.1f, 0.02f, 0.02f});
            for (float x : {0.24f, -0.24f}) m.Box({x * 1.35f, C, 0.22f}, {0.02f, 0.02f, 0.3f});
        } else if (item == "eyepatch") {
            PaintSlot(m, Slot::Dark);
            FrontDisc(m, {-0.14f, C - 0.01f, 0.395f}, 0.085f, 0.03f);
            // The strap is a full loop round the head. The roll raises it on the patch's side and
            // lowers it on the other, so it crosses the face at a slant.
            m.SetTransform(Place({0, C + 0.03f, 0}, {0, 0, -22}));
            m.Torus({0, 0, 0}, 0.41f, 0.014f, 14, 3);
            m.ResetTransform();
        } else if (item == "monocle") {
            PaintSlot(m, Slot::Trim);
            FrontRing(m, {-0.14f, C - 0.01f, 0.415f}, 0.09f, 0.017f);
            // The cord runs from C - 0.07, at the ring's lower edge, down to C - 0.33.
            m.Box({-0.2f, C - 0.2f, 0.385f}, {0.012f, 0.26f, 0.012f});
        } else if (item == "mask") {
            PaintSlot(m, Slot::Dark).Sphere({0, C - 0.16f, 0.01f}, {0.43f, 0.19f, 0.42f}, 4, 12);
        } else if (item == "goggles") {
            PaintSlot(m, Slot::Dark);
            Frustum(m, C + 0.16f, 0.44f, C + 0.22f, 0.435f, kHeadwearSides);
            for (float x : {0.14f, -0.14f}) {
                PaintSlot(m, Slot::Metal);
                // The housing's front is at z 0.41 and the glass's at 0.425, so the lens stands
                // proud of it. Its smaller radius leaves a metal rim visible.
                FrontDisc(m, {x, C + 0.22f, 0.37f}, 0.1f, 0.08f);
                PaintSlot(m, Slot::Glass);
                FrontDisc(m, {x, C + 0.22f, 0.415f}, 0.075f, 0.02f);
            }
        }
    }
}

// Hair is drawn whatever is worn, so the domes here have radii of at least 0.45 to enclose the
// 0.44 hair cap. Longer details such as spikes can still poke through. Hat is the starting slot,
// and branches switch to Hat2 or others for details.
void Headwear(const CharacterRecipe& r, MeshBuilder& m) {
    const std::string& s = r.headwear;
    auto brim = [&](float y, float radius) { Frustum(m, y, radius, y + 0.035f, radius - 0.02f, 14); };
    PaintSlot(m, Slot::Hat);
    if (s == "cap") {
        Dome(m, 0.455f, 96);
        // The peak's box is centred on this point, so it runs from about z 0.19, hidden inside the
        // dome, to 0.53. The negative pitch lifts its front edge a little.
        PaintSlot(m, Slot::Hat2).SetTransform(Place({0, C + 0.08f, 0.36f}, {-6, 0, 0}));
        m.BevelBox({0, 0, 0}, {0.52f, 0.04f, 0.34f}, 0.015f);
        m.ResetTransform();
        FrontDisc(m, {0, C + 0.28f, 0.37f}, 0.07f, 0.04f, 6);
    } else if (s == "beanie") {
        Dome(m, 0.46f, 93);
        PaintSlot(m, Slot::Hat2).Torus({0, C + 0.05f, 0}, 0.44f, 0.045f, 14, 4);
        m.IcoSphere({0, C + 0.48f, 0}, Vec3(0.1f), 1);
    } else if (s == "chef") {
        Frustum(m, C + 0.18f, 0.4f, C + 0.34f, 0.41f, kHeadwearSides);
        // The puffed top begins at C + 0.28, below the band's upper edge at C + 0.34, so the two
        // overlap without a gap.
        m.Sphere({0, C + 0.56f, 0}, {0.45f, 0.28f, 0.45f}, 5, 12);
    } else if (s == "straw") {
        brim(C + 0.2f, 0.74f);
        Frustum(m, C + 0.2f, 0.41f, C + 0.5f, 0.37f, kHeadwearSides);
        PaintSlot(m, Slot::Hat2);
        // A ribbon must stay wider than the crown under it. The crown tapers to about 0.406 and
        // 0.395 at these heights, against 0.415 and 0.405 here; the other hat bands keep a similar
        // thin margin.
        Frustum(m, C + 0.23f, 0.415f, C + 0.31f, 0.405f, kHeadwearSides);
    } else if (s == "fire_helmet") {
        Dome(m, 0.475f, 95);
        Frustum(m, C + 0.03f, 0.6f, C + 0.07f, 0.5f, 14);
        m.BevelBox({0, C + 0.48f, -0.02f}, {0.1f, 0.08f, 0.7f}, 0.03f);
        // The pitch leans the shield's top backwards to follow the dome's slope.
        PaintSlot(m, Slot::Hat2).SetTransform(Place({0, C + 0.3f, 0.43f}, {-25, 0, 0}));
        m.Extrude({{-0.1f, -0.1f}, {0.1f, -0.1f}, {0.13f, 0.06f}, {0, 0.14f}, {-0.13f, 0.06f}}, 0.04f);
        m.ResetTransform();
    } else if (s == "knight_helmet") {
        Dome(m, 0.475f, 90);
        // The nose guard spans C - 0.11 to C + 0.15, from just below the nose up over the dome,
        // and is narrow enough to leave both eyes visible.
        m.Box({0, C + 0.02f, 0.43f}, {0.06f, 0.26f, 0.05f});
        for (float x : {0.35f, -0.35f}) m.BevelBox({x, C - 0.06f, 0.14f}, {0.1f, 0.34f, 0.26f}, 0.03f);
        PaintSlot(m, Slot::Hat2).Sphere({0, C + 0.56f, -0.1f}, {0.07f, 0.2f, 0.26f}, 4, 8);
    } else if (s == "crown" || s == "tiara") {
        const bool crown = s == "crown";
        const float y = C + (crown ? 0.24f : 0.2f), radius = crown ? 0.36f : 0.42f;
        Frustum(m, y, radius - 0.01f, y + 0.12f, radius, kHeadwearSides);
        const int points = crown ? 6 : 3;
        for (int i = 0; i < points; ++i) {
            // A crown's six points are spread round the full circle. A tiara's three sit at -25, 0
            // and 25 degrees, so they stay at the front, and index 1 is the taller middle one.
            const float a = crown ? 60.0f * static_cast<float>(i) : -25.0f + 25.0f * static_cast<float>(i);
            const Vec3 p{radius * std::sin(glm::radians(a)), y + 0.1f, radius * std::cos(glm::radians(a))};
            ConeAlong(m, p, {0, 1, 0}, 0.07f, i == 1 && !crown ? 0.2f : 0.16f, 5);
            // Scaling x and z by 1.03 pushes the jewel outwards from the vertical axis, so it
            // stands out from the band at half its height.
            PaintSlot(m, Slot::Hat2).Sphere({p.x * 1.03f, y + 0.06f, p.z * 1.03f}, Vec3(0.035f), 3, 6);
            PaintSlot(m, Slot::Hat);
        }
    } else if (s == "top_hat") {
        brim(C + 0.25f, 0.52f);
        Frustum(m, C + 0.26f, 0.34f, C + 0.9f, 0.36f, kHeadwearSides);
        PaintSlot(m, Slot::Hat2);
        Frustum(m, C + 0.29f, 0.345f, C + 0.38f, 0.347f, kHeadwearSides);
    } else if (s == "wizard" || s == "witch") {
        brim(C + 0.2f, 0.64f);
        m.Cone({0, C + 0.22f, 0}, 0.4f, 0.5f, 10);
        // The bent tip starts at C + 0.6, below the lower cone's apex at C + 0.72, which hides the
        // joint between them.
        ConeAlong(m, {0, C + 0.6f, -0.03f}, {0, 1, -0.45f}, 0.19f, 0.42f, 8);
        PaintSlot(m, Slot::Hat2);
        Frustum(m, C + 0.23f, 0.39f, C + 0.3f, 0.37f, kHeadwearSides);
        if (s == "witch") {
            m.Box({0, C + 0.27f, 0.38f}, {0.12f, 0.1f, 0.03f});
        } else {
            for (const Vec3& p : {Vec3(0.18f, C + 0.42f, 0.22f), Vec3(-0.12f, C + 0.56f, 0.16f),
                                  Vec3(0.02f, C + 0.36f, -0.33f)})
                m.IcoSphere(p, Vec3(0.045f), 0);
        }
    } else if (s == "tricorn") {
        // A crown with three brim walls turned up around it, one corner pointing forwards.
        Dome(m, 0.45f, 100);
        for (int i = 0; i < 3; ++i) {
            const float a = 60.0f + 120.0f * static_cast<float>(i);
            const Vec3 at{0.3f * std::sin(glm::radians(a)), C + 0.3f, 0.3f * std::cos(glm::radians(a))};
            // The right-hand transform applies first: the wall tilts about its own length, then
            // turns to face azimuth a. Walls at 60 and 300 degrees meet in front at z 0.6; that
            // corner lies 0.52 along each wall, close to its half length of 0.5.
            m.SetTransform(Place(at, {0, a, 0}) * Place({0, 0, 0}, {-28, 0, 0}));
            PaintSlot(m, Slot::Hat).BevelBox({0, 0, 0}, {1.0f, 0.26f, 0.06f}, 0.02f);
            PaintSlot(m, Slot::Hat2).Box({0, 0.13f, 0}, {1.0f, 0.03f, 0.075f});
            m.ResetTransform();
        }
    } else if (s == "cowboy" || s == "plumed") {
        brim(C + 0.2f, 0.68f);
        Frustum(m, C + 0.21f, 0.39f, C + 0.56f, 0.33f, kHeadwearSides);
        for (float x : {0.62f, -0.62f}) {
            // The roll changes sign with the side, so the upper edge of each turned-up brim leans
            // in towards the crown.
            m.SetTransform(Place({x, C + 0.3f, 0}, {0, 0, x > 0 ? 35.0f : -35.0f}));
            m.BevelBox({0, 0, 0}, {0.05f, 0.2f, 0.72f}, 0.02f);
            m.ResetTransform();
        }
        PaintSlot(m, Slot::Hat2);
        Frustum(m, C + 0.23f, 0.395f, C + 0.3f, 0.385f, kHeadwearSides);
        if (s == "plumed") {
            m.SetTransform(Place({0.3f, C + 0.58f, -0.12f}, {0, 0, -35}));
            m.Sphere({0, 0, 0}, {0.09f, 0.38f, 0.12f}, 5, 8);
            m.ResetTransform();
        }
    } else if (s == "beret") {
        // The stalk is drawn under the same transform as the cloth, so it tilts with the beret.
        m.SetTransform(Place({0.05f, C + 0.34f, -0.02f}, {0, 0, -12}));
        m.Sphere({0, 0, 0}, {0.5f, 0.13f, 0.46f}, 4, 12);
        m.Cylinder({0, 0.1f, 0}, 0.03f, 0.08f, 5);
        m.ResetTransform();
    } else if (s == "aviator") {
        Dome(m, 0.46f, 92);
        for (float x : {0.4f, -0.4f}) m.BevelBox({x, C - 0.08f, 0}, {0.1f, 0.32f, 0.26f}, 0.04f);
        PaintSlot(m, Slot::Dark);
        Frustum(m, C + 0.17f, 0.46f, C + 0.24f, 0.455f, kHeadwearSides);
        for (float x : {0.14f, -0.14f}) {
            PaintSlot(m, Slot::Hat2);
            // These goggles sit 0.03 further forwards than the face item's, because here they rest
            // on a leather dome of radius 0.46 instead of the forehead.
            FrontDisc(m, {x, C + 0.24f, 0.4f}, 0.1f, 0.08f);
            PaintSlot(m, Slot::Glass);
            FrontDisc(m, {x, C + 0.24f, 0.445f}, 0.075f, 0.02f);
        }
    } else if (s == "hard_hat") {
        Dome(m, 0.47f, 95);
        Frustum(m, C + 0.05f, 0.56f, C + 0.09f, 0.5f, 14);
        m.BevelBox({0, C + 0.46f, 0}, {0.08f, 0.06f, 0.7f}, 0.02f);
        PaintSlot(m, Slot::Hat2);
        FrontDisc(m, {0, C + 0.3f, 0.43f}, 0.09f, 0.08f);
        PaintSlot(m, Slot::Glow);
        FrontDisc(m, {0, C + 0.3f, 0.475f}, 0.065f, 0.02f);
    } else if (s == "horned") {
        Dome(m, 0.465f, 93);
        PaintSlot(m, Slot::Trim);
        Frustum(m, C + 0.06f, 0.46f, C + 0.13f, 0.455f, kHeadwearSides);
        PaintSlot(m, Slot::Hat2);
        for (float x : {1.0f, -1.0f}) {
            // Here x is only a sign. The lower cone ends near x 0.53 and C + 0.36, and the upper
            // one starts just inside that tip and turns upwards, giving a curved horn.
            ConeAlong(m, {x * 0.36f, C + 0.26f, 0}, {x, 0.6f, 0}, 0.09f, 0.2f, 6);
            ConeAlong(m, {x * 0.5f, C + 0.36f, 0}, {x * 0.3f, 1, 0}, 0.06f, 0.22f, 6);
        }
    } else if (s == "tam") {
        m.Sphere({0, C + 0.36f, 0}, {0.52f, 0.13f, 0.52f}, 4, 12);
        PaintSlot(m, Slot::Hat2);
        Frustum(m, C + 0.21f, 0.41f, C + 0.29f, 0.4f, kHeadwearSides);
        m.IcoSphere({0, C + 0.5f, 0}, Vec3(0.08f), 1);
    } else if (s == "halo") {
        // The ring's underside is at C + 0.575, which clears even a bun's top at C + 0.55.
        PaintSlot(m, Slot::Glow).Torus({0, C + 0.62f, 0}, 0.28f, 0.045f, 14, 5);
    } else if (s == "cat_ears") {
        for (float x : {0.24f, -0.24f}) {
            m.SetTransform(Place({x, C + 0.3f, 0}, {0, 0, x > 0 ? -22.0f : 22.0f}));
            PaintSlot(m, Slot::Hat).Extrude({{-0.13f, 0}, {0.13f, 0}, {0, 0.28f}}, 0.08f, -0.04f);
            // The outer ear fills z -0.04 to 0.04, and the inner one begins at 0.04, so its colour
            // shows only from the front.
            PaintSlot(m, Slot::Hat2).Extrude({{-0.07f, 0.03f}, {0.07f, 0.03f}, {0, 0.19f}}, 0.02f, 0.04f);
            m.ResetTransform();
        }
    } else if (s == "headband") {
        Frustum(m, C + 0.12f, 0.435f, C + 0.22f, 0.43f, kHeadwearSides);
        for (float a : {25.0f, -25.0f}) {
            m.SetTransform(Place({0, C + 0.1f, -0.46f}, {a, 0, a}));
            // The box hangs below the transform's origin, so each tail swings from its top end at
            // the knot.
            m.BevelBox({0, -0.1f, 0}, {0.08f, 0.24f, 0.03f}, 0.01f);
            m.ResetTransform();
        }
    } else if (s == "headphones") {
        for (int i = 0; i <= 6; ++i) {
            const float a = glm::radians(-90.0f + 30.0f * static_cast<float>(i));
            // Seven pieces follow an arc from ear to ear over the top. Rolling each by minus its
            // angle keeps it tangent: at 90 degrees its long side points straight down.
            m.SetTransform(
                Place({0.47f * std::sin(a), C + 0.47f * std::cos(a), -0.02f}, {0, 0, -glm::degrees(a)}));
            m.Box({0, 0, 0}, {0.14f, 0.05f, 0.1f});
            m.ResetTransform();
        }
        PaintSlot(m, Slot::Hat2);
        for (float x : {1.0f, -1.0f}) {
            // The cups start at 0.38, inside the head's side, and grow outwards to 0.5, past the
            // band's radius of 0.47.
            m.SetTransform(Along({x * 0.38f, C, 0}, {x, 0, 0}));
            m.Cylinder({0, 0, 0}, 0.14f, 0.12f, 8);
            m.ResetTransform();
        }
    } else if (s == "space_helmet") {
        PaintSlot(m, Slot::Glass).Sphere({0, C, 0.02f}, Vec3(0.58f), 7, 14);
        // The collar's height is relative to the neck joint rather than C, since it rests at the
        // base of the head.
        PaintSlot(m, Slot::Hat).Torus({0, -0.06f, 0}, 0.34f, 0.08f, 12, 5);
    } else if (s == "flower") {
        const Vec3 c{0.3f, C + 0.3f, 0.2f};
        for (int i = 0; i < 5; ++i) {
            const float a = glm::radians(72.0f * static_cast<float>(i));
            // Petals are painted inside the loop and lie in a plane facing forwards; the centre is
            // set 0.03 further out so that they do not cover it.
            PaintSlot(m, Slot::Hat)
                .Sphere(c + Vec3(0.09f * std::cos(a), 0.09f * std::sin(a), 0.04f), {0.07f, 0.07f, 0.04f}, 3,
                        6);
        }
        PaintSlot(m, Slot::Hat2).Sphere(c + Vec3(0, 0, 0.07f), Vec3(0.05f), 3, 6);
    } else if (s == "bell_pin") {
        PaintSlot(m, Slot::Hat2);
        m.SetTransform(Along({0.2f, C + 0.36f, -0.1f}, {1, 0.25f, 0.2f}));
        m.Cylinder({0, 0, 0}, 0.02f, 0.42f, 5);
        m.ResetTransform();
        PaintSlot(m, Slot::Hat);
        m.Sphere({0.42f, C + 0.26f, 0.02f}, Vec3(0.06f), 4, 8);
        m.Sphere({0.47f, C + 0.16f, 0.06f}, Vec3(0.05f), 4, 8);
    }
}

}  // namespace

// The head's dimensions are constants, so the rig is accepted but not read.
void BuildHead(const CharacterRecipe& recipe, const CharacterRig&, MeshBuilder& m) {
    // A round head with an upright face: the features sit on nearly vertical facets, which stay lit
    // from the front as evenly as the body does. One facet faces forwards.
    PaintSlot(m, Slot::Skin).SetTransform(Place({0, C, 0}, {0, 15, 0}));
    // The profile starts and ends on the axis, which closes the skin. Twelve sides make 30 degree
    // facets, so the 15 degree turn brings a flat one to the front, at about z 0.396 where the
    // head is widest.
    m.Lathe({{0, -0.31f},
             {0.25f, -0.31f},
             {0.36f, -0.22f},
             {0.41f, -0.06f},
             {0.405f, 0.08f},
             {0.33f, 0.22f},
             {0.22f, 0.31f},
             {0, 0.35f}},
            12);
    // The face's shapes already include C and set no transform, so a leftover one would raise them
    // twice and turn them sideways.
    m.ResetTransform();
    Face(recipe, m);
    Beard(recipe, m);
    Hair(recipe, m);
    FaceItems(recipe, m);
    Headwear(recipe, m);
}

}  // namespace ew::assetgen
