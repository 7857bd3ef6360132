// Props: what a character carries on its back (in the Torso joint's space) and holds in its hands
// (in the LowerArm joints' space, around the hand at the end of the forearm).
#include <cmath>
#include <numbers>

#include "CharacterParts.h"

namespace ew::assetgen {

namespace {


// A wing outline in the XY plane growing towards +X from the origin, with a scalloped lower edge.
std::vector<Vec2> Wing(float span, float height, int scallops) {
    // The outline runs from the root up to the tip, then back along the lower edge with two points
    // per scallop, so it has 4 + 2 * scallops points. For Wing(0.6, 0.45, 3) the scallops start at
    // x 0.6, 0.4 and 0.2, at heights of about 0.25, 0.11 and -0.02, each followed by a notch 0.08
    // further in and 0.07 lower.
    std::vector<Vec2> p = {{0, 0}, {span * 0.35f, height * 0.55f}, {span, height}};
    for (int i = 0; i < scallops; ++i) {
        const float t = static_cast<float>(i) / static_cast<float>(scallops);
        const float x = span * (1 - t);
        const float y = height * (0.55f - 0.9f * t);
        p.emplace_back(x, y);
        p.emplace_back(x - span / static_cast<float>(scallops) * 0.4f, y - height * 0.15f);
    }
    p.emplace_back(span * 0.08f, -height * 0.3f);
    return p;
}

// Picks one branch by the style name; "none" matches no branch and adds no geometry. The paint
// slot stays set until the next PaintSlot, so shapes added straight through m take the slot chosen
// last. Branches that set a transform reset it before they end, because the other coordinates are
// in the Torso joint's space.
void Back(const CharacterRecipe& r, const CharacterRig& rig, MeshBuilder& m) {
    const float th = rig.torsoHeight, tw = rig.torsoWidth, back = -0.17f;
    const std::string& s = r.back;
    PaintSlot(m, Slot::Back);
    if (s == "cape") {
        // Hung from the shoulders and swung out behind, further over a long skirt so that it clears it.
        const bool longSkirt =
            r.bottom == "long_skirt" || r.top == "gown" || r.top == "robe" || r.top == "kimono";
        // At height 1 the torso is 0.6 tall and the cape 1.2 long. The Torso joint rests at 0.84
        // and the cape hangs from 0.58 above it, so its hem ends about 0.23 above the ground at
        // the 7 degree tilt.
        const float length = th + 0.6f;
        m.SetTransform(Place({0, th - 0.02f, back - 0.05f}, {longSkirt ? 17.0f : 7.0f, 0, 0}));
        m.Extrude({{-tw * 0.75f, -length}, {tw * 0.75f, -length}, {tw * 0.45f, 0}, {-tw * 0.45f, 0}}, 0.04f,
                  -0.02f);
        // The band is as wide as the hem (twice 0.75 of the torso width) and is placed in the
        // cape's tilted frame, so it has to be added before the transform is reset.
        if (r.tier >= 2) PaintSlot(m, Slot::Trim).Box({0, -length + 0.02f, 0}, {tw * 1.5f, 0.05f, 0.06f});
        m.ResetTransform();
        PaintSlot(m, Slot::Back).BevelBox({0, th - 0.02f, back - 0.02f}, {tw * 0.95f, 0.08f, 0.08f}, 0.03f);
    } else if (s == "backpack") {
        m.BevelBox({0, th * 0.48f, back - 0.1f}, {tw * 0.75f, th * 0.72f, 0.2f}, 0.06f);
        PaintSlot(m, Slot::Prop2).BevelBox({0, th * 0.32f, back - 0.2f}, {tw * 0.5f, th * 0.25f, 0.05f}, 0.02f);
        PaintSlot(m, Slot::Back);
        // The shoulder straps lie on the chest, at +Z, while the bag sits behind the back at -Z.
        for (float x : {tw * 0.3f, -tw * 0.3f}) m.Box({x, th * 0.55f, 0.175f}, {0.06f, th * 0.7f, 0.02f});
    } else if (s == "wings" || s == "angel_wings") {
        const bool angel = s == "angel_wings";
        for (float side : {1.0f, -1.0f}) {
            // Mirroring X turns the outline towards the other side, and the yaw changes sign with
            // it, so both wings sweep backwards by the same angle.
            m.SetTransform(Place({side * 0.08f, th * 0.72f, back - 0.06f},
                                 {0, side * (angel ? 28.0f : 35.0f), 0}, {side, 1, 1}));
            PaintSlot(m, angel ? Slot::White : Slot::Back)
                .Extrude(Wing(angel ? 0.85f : 0.6f, angel ? 0.6f : 0.45f, angel ? 5 : 3), 0.04f);
            if (!angel)
                PaintSlot(m, Slot::Prop2)
                    .Extrude({{0.1f, -0.05f}, {0.45f, -0.25f}, {0.2f, -0.42f}}, 0.05f, -0.005f);
            m.ResetTransform();
        }
    } else if (s == "jetpack") {
        for (float x : {0.12f, -0.12f}) {
            PaintSlot(m, Slot::Back).Cylinder({x, th * 0.15f, back - 0.13f}, 0.11f, th * 0.65f, 8);
            PaintSlot(m, Slot::Prop2).Cone({x, th * 0.8f, back - 0.13f}, 0.11f, 0.14f, 8);
            PaintSlot(m, Slot::Dark).Cylinder({x, th * 0.05f, back - 0.13f}, 0.07f, th * 0.1f, 6, 0.09f);
            // The cone grows along +Y, so a half turn makes the flame point down out of the
            // nozzle. The reset after it is needed inside the loop, since the second tank is again
            // placed in torso space.
            PaintSlot(m, Slot::Glow).SetTransform(Place({x, th * 0.05f, back - 0.13f}, {180, 0, 0}));
            m.Cone({0, 0, 0}, 0.06f, 0.18f, 6);
            m.ResetTransform();
        }
    } else if (s == "air_tank") {
        m.Capsule({0, th * 0.05f, back - 0.15f}, 0.14f, th * 0.85f, 10, 2);
        PaintSlot(m, Slot::Metal).Cylinder({0, th * 0.88f, back - 0.15f}, 0.05f, 0.1f, 6);
        PaintSlot(m, Slot::Dark);
        // These bands turn around the torso's own axis, not the tank's. Their radius of 0.245
        // reaches past the tank's front, which lies at 0.32 - 0.14 = 0.18 behind that axis, so
        // they meet the tank.
        for (float y : {th * 0.25f, th * 0.65f})
            m.Lathe({{0, y}, {0.245f, y}, {0.245f, y + 0.05f}, {0, y + 0.05f}}, 10);
    } else if (s == "katana" || s == "quiver" || s == "guitar") {
        // All three styles are built upright along Y and slung by this one roll. A positive angle
        // leans the top towards -X, the character's right shoulder, and the guitar's negative
        // angle leans its neck to the left.
        m.SetTransform(Place({0, th * 0.45f, back - 0.06f}, {0, 0, s == "guitar" ? -35.0f : 38.0f}));
        if (s == "katana") {
            // The parts follow one another along Y: the scabbard ends at 0.425, the guard sits at
            // 0.43 and the grip runs from 0.45 to 0.73.
            PaintSlot(m, Slot::Back).BevelBox({0, -0.05f, 0}, {0.07f, 0.95f, 0.05f}, 0.015f);
            PaintSlot(m, Slot::Trim).Box({0, 0.43f, 0}, {0.15f, 0.03f, 0.09f});
            PaintSlot(m, Slot::Prop).Cylinder({0, 0.45f, 0}, 0.03f, 0.28f, 6);
        } else if (s == "quiver") {
            PaintSlot(m, Slot::Back).Cylinder({0, -0.35f, 0}, 0.1f, 0.7f, 8);
            // The shafts start at 0.3, inside the quiver whose rim is at 0.35, and end at 0.5,
            // where the cones that begin at 0.48 cover their ends.
            for (float x : {-0.04f, 0.0f, 0.04f}) {
                PaintSlot(m, Slot::Prop).Cylinder({x, 0.3f, 0.02f}, 0.012f, 0.2f, 4);
                PaintSlot(m, Slot::Prop2).Cone({x, 0.48f, 0.02f}, 0.035f, 0.1f, 4);
            }
        } else {
            PaintSlot(m, Slot::Back)
                .Extrude({{-0.2f, -0.45f},
                          {0.2f, -0.45f},
                          {0.25f, -0.25f},
                          {0.15f, -0.1f},
                          {0.19f, 0.02f},
                          {0.08f, 0.08f},
                          {-0.08f, 0.08f},
                          {-0.19f, 0.02f},
                          {-0.15f, -0.1f},
                          {-0.25f, -0.25f}},
                         0.08f, -0.04f);
            PaintSlot(m, Slot::Dark).Cylinder({0, -0.2f, 0.03f}, 0.05f, 0.02f, 6);
            // The neck spans 0.075 to 0.625, so it overlaps both the body, which ends at 0.08, and
            // the head, which begins at 0.61. Changing one length without the others opens a gap.
            PaintSlot(m, Slot::Prop).Box({0, 0.35f, 0}, {0.06f, 0.55f, 0.04f});
            PaintSlot(m, Slot::Prop).Box({0, 0.68f, 0}, {0.1f, 0.14f, 0.05f});
        }
        m.ResetTransform();
    }
}

// Builds the prop in the forearm's space. side is 1 for the left hand and -1 for the right, and
// only the shield depends on it. A style that matches no branch adds nothing.
void Held(const std::string& s, const CharacterRig& rig, float side, MeshBuilder& m) {
    const Vec3 hand{0, -rig.lowerArm - 0.05f, 0};
    // Puts the origin in the hand with the tool's length along local Y. The pitch leans that axis
    // forward from upright: 12 holds a staff nearly vertical, 70 points a sword well ahead.
    auto frame = [&](float pitch) { m.SetTransform(Place(hand, {pitch, 0, 0})); };
    if (s == "sword" || s == "rapier") {
        frame(70);
        const bool rapier = s == "rapier";
        PaintSlot(m, Slot::Prop).Cylinder({0, -0.12f, 0}, 0.03f, 0.22f, 6);
        if (rapier)
            PaintSlot(m, Slot::Trim).Sphere({0, 0.1f, 0}, {0.1f, 0.05f, 0.1f}, 3, 8);
        else
            PaintSlot(m, Slot::Trim).Box({0, 0.11f, 0}, {0.26f, 0.045f, 0.07f});
        // w is half the blade's width and len is where the tip begins, so the point lies 0.1
        // further: the rapier reaches 1.1 from the hand and the sword 0.9.
        const float w = rapier ? 0.018f : 0.05f, len = rapier ? 1.0f : 0.8f;
        PaintSlot(m, Slot::Prop2)
            .Extrude({{-w, 0.12f}, {w, 0.12f}, {w, len}, {0, len + 0.1f}, {-w, len}}, 0.025f, -0.0125f);
    } else if (s == "staff" || s == "scepter" || s == "pitchfork" || s == "broom") {
        frame(12);
        const bool staff = s == "staff", scepter = s == "scepter";
        // Both are measured from the hand. At height 1 the hand rests 0.73 above the soles, and
        // 0.75 of shaft leaned by 12 degrees drops about 0.73, so the staff's foot just meets the
        // ground in the rest pose.
        const float top = scepter ? 0.45f : 0.85f, bottom = scepter ? -0.15f : -0.75f;
        PaintSlot(m, scepter ? Slot::Trim : Slot::Prop)
            .Cylinder({0, bottom, 0}, scepter ? 0.03f : 0.035f, top - bottom, 6);
        if (staff) {
            PaintSlot(m, Slot::Prop).Torus({0, top + 0.08f, 0}, 0.1f, 0.025f, 8, 4);
            PaintSlot(m, Slot::Prop2).IcoSphere({0, top + 0.1f, 0}, Vec3(0.085f), 1);
        } else if (scepter) {
            PaintSlot(m, Slot::Prop2).IcoSphere({0, top + 0.08f, 0}, Vec3(0.08f), 1);
            PaintSlot(m, Slot::Trim).Torus({0, top, 0}, 0.07f, 0.02f, 8, 4);
        } else if (s == "pitchfork") {
            PaintSlot(m, Slot::Metal).Box({0, top, 0}, {0.28f, 0.035f, 0.035f});
            for (float x : {-0.12f, 0.0f, 0.12f}) m.Cone({x, top, 0}, 0.02f, 0.24f, 4);
        } else {
            // The bristles span 0.3 below the stick's end to 0.02 above it, so they overlap the
            // stick; the small lathed ring binds the joint.
            PaintSlot(m, Slot::Prop2).Cylinder({0, bottom - 0.3f, 0}, 0.17f, 0.32f, 8, 0.05f);
            PaintSlot(m, Slot::Prop)
                .Lathe({{0, bottom - 0.05f},
                        {0.06f, bottom - 0.05f},
                        {0.06f, bottom + 0.02f},
                        {0, bottom + 0.02f}},
                       6);
        }
    } else if (s == "wand") {
        frame(60);
        PaintSlot(m, Slot::Prop).Cylinder({0, -0.08f, 0}, 0.02f, 0.4f, 5);
        // SetTransform replaces the current transform, so the hand's frame is repeated here. The
        // inner pitch of -60 cancels the outer 60, which keeps the star upright while the stick
        // leans forward.
        m.SetTransform(Place(hand, {60, 0, 0}) * Place({0, 0.38f, 0}, {-60, 0, 0}));
        PaintSlot(m, Slot::Prop2).Extrude(StarOutline(5, 0.13f, 0.055f, {0, 0.06f}), 0.04f, -0.02f);
    } else if (s == "spatula" || s == "brush" || s == "wrench") {
        frame(60);
        // The three tools share this handle, which ends at 0.27. Their heads start at or just
        // below that height, so a change of its length has to be carried over to them.
        PaintSlot(m, s == "wrench" ? Slot::Metal : Slot::Prop).Cylinder({0, -0.08f, 0}, 0.025f, 0.35f, 5);
        if (s == "spatula") PaintSlot(m, Slot::Metal).BevelBox({0, 0.36f, 0}, {0.16f, 0.2f, 0.02f}, 0.005f);
        if (s == "brush") {
            PaintSlot(m, Slot::Metal).Cylinder({0, 0.27f, 0}, 0.03f, 0.06f, 5);
            PaintSlot(m, Slot::Prop2).Cone({0, 0.33f, 0}, 0.035f, 0.12f, 5);
        }
        if (s == "wrench") PaintSlot(m, Slot::Metal).Torus({0, 0.33f, 0}, 0.06f, 0.025f, 8, 4);
    } else if (s == "axe") {
        frame(25);
        PaintSlot(m, Slot::Prop).Cylinder({0, -0.2f, 0}, 0.035f, 0.85f, 6);
        // The quarter turn about the haft puts the flat blade in the fore-and-aft plane instead of
        // across the body.
        m.SetTransform(Place(hand, {25, 0, 0}) * Place({0, 0.52f, 0}, {0, 90, 0}));
        PaintSlot(m, Slot::Prop2)
            .Extrude({{0, -0.08f}, {0.22f, -0.16f}, {0.26f, 0.0f}, {0.22f, 0.16f}, {0, 0.08f}}, 0.03f,
                     -0.015f);
    } else if (s == "fan") {
        m.SetTransform(Place(hand + Vec3(0, 0.05f, 0.08f), {0, 0, 0}));
        std::vector<Vec2> half = {{0, 0}};
        // Seven points on an arc of radius 0.3, from 18 to 162 degrees, close into a sector with
        // the pivot at the origin. For i = 3 the angle is 90 degrees and the point is (0, 0.3).
        for (int i = 0; i <= 6; ++i) {
            const float a = kPi * (0.1f + 0.8f * static_cast<float>(i) / 6);
            half.emplace_back(0.3f * std::cos(a), 0.3f * std::sin(a));
        }
        PaintSlot(m, Slot::Prop2).Extrude(half, 0.02f);
        PaintSlot(m, Slot::Prop).Box({0, 0.02f, 0.025f}, {0.03f, 0.08f, 0.02f});
    } else if (s == "lamp" || s == "lantern") {
        // No tilt, so the light hangs straight down along the forearm. Its body is built below the
        // origin and the ring at 0.07 ends up 0.05 under the hand.
        m.SetTransform(Place(hand + Vec3(0, -0.12f, 0.05f), {0, 0, 0}));
        if (s == "lamp") {
            PaintSlot(m, Slot::Dark).Box({0, 0, 0}, {0.16f, 0.03f, 0.16f});
            PaintSlot(m, Slot::Glow).Box({0, -0.1f, 0}, {0.12f, 0.17f, 0.12f});
            PaintSlot(m, Slot::Dark).Box({0, -0.2f, 0}, {0.17f, 0.03f, 0.17f});
        } else {
            PaintSlot(m, Slot::Prop2).Sphere({0, -0.12f, 0}, {0.12f, 0.15f, 0.12f}, 5, 8);
            PaintSlot(m, Slot::Dark).Cylinder({0, 0.01f, 0}, 0.05f, 0.03f, 6);
        }
        PaintSlot(m, Slot::Dark).Torus({0, 0.07f, 0}, 0.05f, 0.012f, 8, 3);
    } else if (s == "shield") {
        // Local Y points outwards from the body, +X for the left hand and -X for the right. The
        // cross and the boss are therefore placed at a higher Y than the disc, whose outer face is
        // at 0.05.
        m.SetTransform(Along(hand + Vec3(side * 0.09f, 0.14f, 0.02f), {side, 0, 0}));
        PaintSlot(m, Slot::Prop).Cylinder({0, 0, 0}, 0.3f, 0.05f, 10);
        PaintSlot(m, Slot::Prop2).Box({0, 0.06f, 0}, {0.08f, 0.02f, 0.42f});
        PaintSlot(m, Slot::Prop2).Box({0, 0.06f, 0}, {0.42f, 0.02f, 0.08f});
        PaintSlot(m, Slot::Trim).Sphere({0, 0.07f, 0}, Vec3(0.06f), 3, 6);
    } else if (s == "book") {
        m.SetTransform(Place(hand + Vec3(0, 0, 0.08f), {-20, 0, 0}));
        PaintSlot(m, Slot::Prop).BevelBox({0, 0, 0}, {0.22f, 0.28f, 0.07f}, 0.01f);
        PaintSlot(m, Slot::White).Box({0, 0, 0.0f}, {0.2f, 0.26f, 0.075f});
        PaintSlot(m, Slot::Prop2).Box({0, 0.05f, 0.04f}, {0.1f, 0.06f, 0.01f});
    } else if (s == "hook") {
        m.SetTransform(Place(hand, {60, 0, 0}));
        PaintSlot(m, Slot::Metal).Cylinder({0, 0, 0}, 0.02f, 0.2f, 5);
        // The ring's centre is one ring radius (0.07) beyond the stem's end at 0.2, so the two
        // touch. It keeps the Metal slot set for the stem.
        m.SetTransform(Place(hand, {60, 0, 0}) * Place({0, 0.27f, 0}, {0, 90, 90}));
        m.Torus({0, 0, 0}, 0.07f, 0.02f, 8, 4);
    } else if (s == "flower") {
        frame(35);
        PaintSlot(m, Slot::Prop).Cylinder({0, -0.05f, 0}, 0.015f, 0.4f, 4);
        for (int i = 0; i < 5; ++i) {
            // Five petals, 72 degrees apart, circle the stem just below the centre at 0.4.
            const float a = 2 * kPi * static_cast<float>(i) / 5;
            PaintSlot(m, Slot::Prop2)
                .Sphere({0.06f * std::cos(a), 0.38f, 0.06f * std::sin(a)}, {0.05f, 0.03f, 0.05f}, 3, 5);
        }
        PaintSlot(m, Slot::Trim).Sphere({0, 0.4f, 0}, Vec3(0.035f), 3, 5);
    }
    // Leaves the builder in the joint's own space for whatever is added to this part next.
    m.ResetTransform();
}

}  // namespace

// Adds the props to the meshes of the joints that carry them, so they move with the torso and
// forearms. The keys have to equal the rig's joint names, and the sides follow the rig's axes,
// where the character's right is -X.
void BuildProps(const CharacterRecipe& recipe, const CharacterRig& rig, PartMeshes& parts) {
    Back(recipe, rig, parts[CharacterRig::kTorso]);
    if (recipe.handRight != "none") Held(recipe.handRight, rig, -1, parts["LowerArm_R"]);
    if (recipe.handLeft != "none") Held(recipe.handLeft, rig, 1, parts["LowerArm_L"]);
}

}  // namespace ew::assetgen
