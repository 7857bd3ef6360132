/*
 * Builds the assets of an enemy: a model per visible joint, animation clips, a controller, a
 * prefab and for some kinds a ragdoll. BuildEnemy looks the kind up in a fixed table, and its
 * family picks a function that returns a joint list. That list feeds the part models, the clips'
 * nodes and the prefab's object tree, with joint names as the link between them, so a renamed
 * joint must be renamed in the clip code too. State names work the same way: one string names the
 * state, its clip and its parameter, and also selects the motion.
 */
#include "EnemyKinds.h"

#include <cmath>
#include <functional>
#include <map>
#include <stdexcept>

#include "assetgen/OutputFolder.h"

namespace ew::assetgen {

namespace {

using Json = nlohmann::ordered_json;
using Paint = std::function<int(const std::string&)>;
using Shape = std::function<void(MeshBuilder&, const Paint&)>;

// One node of a rig. In a list a parent must stand before its children, because BuildEnemy looks
// the parent's index up while it walks the list. Names must be unique, since clips, part keys and
// child lookup go by name.
struct Joint {
    std::string name;
    std::string parent;  // empty: a child of the prefab's root object
    // Relative to the parent, in glTF axes: +z is the front and +x the enemy's left. Turns pivot
    // about this point.
    Vec3 offset;
    Shape mesh;  // empty: a joint without a model
};

// A case-sensitive substring test used on state names. Inside ClipMaker the member of the same
// name hides it and asks about joints instead.
bool Has(const std::string& text, const char* part) {
    return text.find(part) != std::string::npos;
}

// ---- bodies ---------------------------------------------------------------------------------

void Eyes(MeshBuilder& m, const Paint& c, float x, float y, float z, float r) {
    // The pupil reaches 0.45r + 0.35r = 0.8r forward while the white ends at 0.6r, so it shows in
    // front.
    for (float s : {-1.0f, 1.0f}) {
        m.SetMaterial(c("white")).Sphere({s * x, y, z}, {r, r * 1.2f, r * 0.6f}, 3, 6);
        m.SetMaterial(c("eye")).Sphere({s * x, y, z + r * 0.45f}, {r * 0.55f, r * 0.7f, r * 0.35f}, 3, 6);
    }
}

// Builds the shared two-legged rig. The kind's name changes proportions, colours and headgear but
// not the joints, so the humanoid clips fit each of these kinds. A name not tested here simply
// gets the plain figure.
std::vector<Joint> Humanoid(const std::string& kind) {
    const bool golem = kind == "Golem", skeleton = kind == "SkeletonArcher", witch = kind == "Witch",
               knight = kind == "DeathKnight", naked = kind == "NakedMale";
    const float arm = golem ? 0.16f : 0.09f;
    std::vector<Joint> j;
    j.push_back({"Rig", "", {0, 0, 0}, {}});
    // The mesh functions run after this function has returned, so they capture by value. A
    // captured reference to the flags or to kind could dangle.
    j.push_back(
        {"Body", "Rig", {0, 0.75f, 0}, [=](MeshBuilder& m, const Paint& c) {
             if (witch) {
                 m.SetMaterial(c("main")).Cylinder({0, -0.3f, 0}, 0.42f, 1.0f, 8, 0.2f);
             } else {
                 m.SetMaterial(c(naked ? "skin" : "main"))
                     .BevelBox({0, 0.35f, 0}, {golem ? 0.9f : 0.6f, 0.7f, golem ? 0.55f : 0.4f}, 0.1f);
             }
             // The belt is 0.02 wider and deeper than the torso, so its faces lie outside the
             // torso's instead of in the same plane.
             m.SetMaterial(c("second"))
                 .BevelBox({0, 0.05f, 0}, {golem ? 0.92f : 0.62f, 0.16f, golem ? 0.57f : 0.42f}, 0.04f);
             if (skeleton) {
                 m.SetMaterial(c("accent"));
                 // The ribs' fronts lie at z = 0.215, just ahead of the chest at 0.2.
                 for (float y : {0.3f, 0.45f, 0.6f}) m.Box({0, y, 0.205f}, {0.4f, 0.05f, 0.02f});
             }
             if (knight) m.SetMaterial(c("accent")).Box({0, 0.4f, -0.23f}, {0.56f, 0.8f, 0.04f});  // cape
             if (golem) {
                 m.SetMaterial(c("accent"));
                 m.IcoSphere({0.2f, 0.55f, 0.26f}, {0.12f, 0.1f, 0.06f}, 0);
                 m.IcoSphere({-0.25f, 0.3f, 0.26f}, {0.1f, 0.12f, 0.06f}, 0);
             }
         }});
    j.push_back(
        {"Head", "Body", {0, 0.72f, 0}, [=](MeshBuilder& m, const Paint& c) {
             m.SetMaterial(c(skeleton ? "main"
                             : knight ? "main"
                                      : "skin"))
                 .Sphere({0, 0.32f, 0}, {0.35f, 0.34f, 0.33f}, 6, 10);
             if (knight) {
                 m.SetMaterial(c("dark")).Box({0, 0.34f, 0.31f}, {0.44f, 0.07f, 0.06f});
                 m.SetMaterial(c("accent")).Cylinder({0, 0.62f, 0}, 0.04f, 0.3f, 5, 0.1f);
             } else if (skeleton) {
                 for (float s : {-1.0f, 1.0f})
                     m.SetMaterial(c("dark")).Sphere({s * 0.13f, 0.34f, 0.29f}, {0.09f, 0.1f, 0.05f}, 3, 6);
                 m.SetMaterial(c("eye")).Sphere({0, 0.34f, 0.31f}, {0.025f, 0.025f, 0.02f}, 2, 4);
             } else {
                 Eyes(m, c, 0.13f, 0.33f, 0.29f, 0.065f);
             }
             if (witch) {
                 m.SetMaterial(c("accent")).Cylinder({0, 0.54f, 0}, 0.52f, 0.04f, 10);
                 m.SetTransform(Place({0, 0.58f, -0.04f}, {-12, 0, 0})).Cone({0, 0, 0}, 0.3f, 0.62f, 8);
                 m.ResetTransform();
             } else if (kind == "Archer") {
                 // With a top radius of 0 the cylinder closes to a point and makes a hood, a
                 // little wider than the head's 0.35.
                 m.SetMaterial(c("accent")).SetTransform(Place({0, 0.36f, -0.05f}, {-15, 0, 0}));
                 m.Cylinder({0, 0, 0}, 0.38f, 0.55f, 8, 0);
                 m.ResetTransform();
             } else if (kind == "Warrior") {
                 m.SetMaterial(c("accent")).Sphere({0, 0.41f, 0}, {0.37f, 0.25f, 0.35f}, 4, 10);
                 for (float s : {-1.0f, 1.0f})
                     m.SetTransform(Along({s * 0.32f, 0.52f, 0}, {s, 1.2f, 0}))
                         .Cone({0, 0, 0}, 0.06f, 0.26f, 5);
                 // Without the reset, shapes added later would inherit the last horn's transform.
                 m.ResetTransform();
             } else if (kind == "Basic") {
                 m.SetMaterial(c("accent")).Cylinder({0, 0.44f, 0}, 0.33f, 0.11f, 10);
             }
         }});
    for (float s : {1.0f, -1.0f}) {
        const std::string side = s > 0 ? "L" : "R";
        j.push_back({"Arm_" + side,
                     "Body",
                     {s * (golem ? 0.55f : 0.39f), 0.62f, 0},
                     [=](MeshBuilder& m, const Paint& c) {
                         // Reduces to this: the naked kind shows skin, and the others, the
                         // skeleton included, use "main".
                         m.SetMaterial(c(naked || skeleton ? (skeleton ? "main" : "skin") : "main"))
                             .Capsule({0, -0.56f, 0}, arm, 0.6f, 6, 1);
                         m.SetMaterial(c(knight || golem ? "second" : "skin"))
                             .Sphere({0, -0.6f, 0}, {arm * 1.25f, arm * 1.25f, arm * 1.25f}, 3, 6);
                     }});
        // The legs hang from the rig and not from the body, so the body can bob while the feet
        // stay put. The hip is at 0.75 and the sole 0.75 below it, which sets the foot on y = 0.
        j.push_back({"Leg_" + side,
                     "Rig",
                     {s * (golem ? 0.22f : 0.15f), 0.75f, 0},
                     [=](MeshBuilder& m, const Paint& c) {
                         m.SetMaterial(c(skeleton ? "main" : "second"))
                             .Capsule({0, -0.7f, 0}, golem ? 0.17f : 0.11f, 0.72f, 6, 1);
                         m.SetMaterial(c("dark")).BevelBox({0, -0.7f, 0.05f},
                                                           {golem ? 0.3f : 0.2f, 0.1f, 0.3f}, 0.03f);
                     }});
    }
    // Has no model. It marks the grip, and ObjectTree finds it by this name to attach the weapon,
    // which then follows the right arm.
    j.push_back({"Hand_R", "Arm_R", {0, -0.62f, 0}, {}});
    return j;
}

// The body's joint sits on the floor and its sphere just touches it (centre 0.45, half height
// 0.45). Scaling the joint therefore squashes the blob against the ground instead of lifting it,
// and the eyes follow as a child.
std::vector<Joint> Blob() {
    return {{"Rig", "", {0, 0, 0}, {}},
            {"Body",
             "Rig",
             {0, 0, 0},
             [](MeshBuilder& m, const Paint& c) {
                 m.SetMaterial(c("main")).Sphere({0, 0.45f, 0}, {0.6f, 0.45f, 0.55f}, 6, 12);
                 m.SetMaterial(c("second")).Sphere({0.22f, 0.75f, 0.2f}, {0.12f, 0.07f, 0.1f}, 3, 6);
             }},
            {"Eyes", "Body", {0, 0.55f, 0.44f}, [](MeshBuilder& m, const Paint& c) {
                 Eyes(m, c, 0.17f, 0, 0, 0.09f);
                 m.SetMaterial(c("dark")).Sphere({0, -0.17f, 0.02f}, {0.08f, 0.04f, 0.03f}, 2, 6);
             }}};
}

std::vector<Joint> Spider() {
    std::vector<Joint> j = {
        {"Rig", "", {0, 0, 0}, {}},
        {"Body",
         "Rig",
         {0, 0.5f, 0},
         [](MeshBuilder& m, const Paint& c) {
             m.SetMaterial(c("main")).Sphere({0, 0.05f, -0.3f}, {0.45f, 0.38f, 0.55f}, 6, 10);
             m.SetMaterial(c("accent")).Sphere({0, 0.3f, -0.35f}, {0.2f, 0.12f, 0.28f}, 3, 6);
         }},
        {"Head", "Body", {0, 0.05f, 0.3f}, [](MeshBuilder& m, const Paint& c) {
             m.SetMaterial(c("second")).Sphere({0, 0, 0.1f}, {0.26f, 0.24f, 0.24f}, 5, 8);
             Eyes(m, c, 0.09f, 0.08f, 0.3f, 0.06f);
             m.SetMaterial(c("dark"));
             for (float s : {-1.0f, 1.0f})
                 m.SetTransform(Along({s * 0.07f, -0.12f, 0.3f}, {0, -1, 0.4f}))
                     .Cone({0, 0, 0}, 0.035f, 0.14f, 4);
             m.ResetTransform();
         }}};
    // Names the legs Leg_L1 to Leg_L4 and Leg_R1 to Leg_R4, from front to back. MoveClip puts the
    // same names together, so the count and the numbering must agree with it.
    for (float s : {1.0f, -1.0f})
        for (int i = 0; i < 4; ++i)
            j.push_back({std::string("Leg_") + (s > 0 ? "L" : "R") + std::to_string(i + 1),
                         "Body",
                         {s * 0.3f, 0, 0.15f - 0.17f * i},
                         [s](MeshBuilder& m, const Paint& c) {
                             // The upper half climbs outward and ends near (0.43, 0.26), which is
                             // where the lower half starts. That one then drops about 0.8, from
                             // the body's height of 0.5 down to roughly the floor.
                             m.SetMaterial(c("main"))
                                 .SetTransform(Along({0, 0, 0}, {s, 0.6f, 0}))
                                 .Capsule({0, 0, 0}, 0.05f, 0.5f, 5, 1);
                             m.SetTransform(Along({s * 0.4f, 0.26f, 0}, {s * 0.4f, -1, 0}))
                                 .Capsule({0, 0, 0}, 0.045f, 0.85f, 5, 1);
                             m.ResetTransform();
                         }});
    return j;
}

// Stem, head and jaw form a chain, so a turn of the stem carries all that grows on it while the
// pot stands still.
std::vector<Joint> Plant() {
    return {{"Rig", "", {0, 0, 0}, {}},
            {"Pot",
             "Rig",
             {0, 0, 0},
             [](MeshBuilder& m, const Paint& c) {
                 m.SetMaterial(c("accent"))
                     .Lathe({{0, 0}, {0.3f, 0}, {0.4f, 0.45f}, {0.45f, 0.5f}, {0.38f, 0.52f}, {0, 0.5f}}, 10);
                 m.SetMaterial(c("dark")).Cylinder({0, 0.49f, 0}, 0.38f, 0.02f, 10);
             }},
            {"Stem",
             "Pot",
             {0, 0.5f, 0},
             [](MeshBuilder& m, const Paint& c) {
                 m.SetMaterial(c("second")).Cylinder({0, 0, 0}, 0.09f, 0.6f, 6, 0.07f);
             }},
            {"Leaf_L",
             "Stem",
             {0.08f, 0.15f, 0},
             [](MeshBuilder& m, const Paint& c) {
                 m.SetMaterial(c("second"))
                     .SetTransform(Place({0.25f, 0.05f, 0}, {0, 0, 20}))
                     .Sphere({0, 0, 0}, {0.28f, 0.04f, 0.14f}, 3, 8);
                 m.ResetTransform();
             }},
            {"Leaf_R",
             "Stem",
             {-0.08f, 0.25f, 0},
             [](MeshBuilder& m, const Paint& c) {
                 m.SetMaterial(c("second"))
                     .SetTransform(Place({-0.25f, 0.05f, 0}, {0, 0, -20}))
                     .Sphere({0, 0, 0}, {0.28f, 0.04f, 0.14f}, 3, 8);
                 m.ResetTransform();
             }},
            {"Head",
             "Stem",
             {0, 0.6f, 0},
             [](MeshBuilder& m, const Paint& c) {
                 m.SetMaterial(c("main")).Sphere({0, 0.12f, 0.05f}, {0.42f, 0.3f, 0.42f}, 5, 10);
                 m.SetMaterial(c("white"));
                 for (float x : {-0.2f, 0.05f, 0.25f})
                     m.Sphere({x, 0.35f, 0.1f - x * 0.3f}, {0.07f, 0.04f, 0.07f}, 2, 6);
                 // The half turn about X points these five teeth down. The jaw's four point up at
                 // x = -0.18, -0.06, 0.06 and 0.18, in the gaps between the upper ones.
                 for (int i = 0; i < 5; ++i)
                     m.SetTransform(Place({-0.24f + 0.12f * i, -0.02f, 0.36f}, {180, 0, 0}))
                         .Cone({0, 0, 0}, 0.04f, 0.1f, 4);
                 m.ResetTransform();
                 Eyes(m, c, 0.15f, 0.28f, 0.34f, 0.06f);
             }},
            {"Jaw", "Head", {0, 0, 0.05f}, [](MeshBuilder& m, const Paint& c) {
                 m.SetMaterial(c("main")).Sphere({0, -0.08f, 0}, {0.38f, 0.14f, 0.38f}, 4, 10);
                 m.SetMaterial(c("white"));
                 for (int i = 0; i < 4; ++i) m.Cone({-0.18f + 0.12f * i, 0.0f, 0.3f}, 0.035f, 0.09f, 4);
             }}};
}

std::vector<Joint> Bird() {
    std::vector<Joint> j = {
        {"Rig", "", {0, 0, 0}, {}},
        {"Body",
         "Rig",
         {0, 0.6f, 0},
         [](MeshBuilder& m, const Paint& c) {
             m.SetMaterial(c("main")).Sphere({0, 0, 0}, {0.3f, 0.28f, 0.45f}, 5, 10);
             m.SetMaterial(c("second")).Sphere({0, -0.08f, 0.12f}, {0.2f, 0.16f, 0.26f}, 3, 8);
             m.SetMaterial(c("accent"));
             for (float s : {-1.0f, 1.0f}) m.Cylinder({s * 0.1f, -0.45f, 0}, 0.025f, 0.22f, 4);
         }},
        {"Head",
         "Body",
         {0, 0.25f, 0.32f},
         [](MeshBuilder& m, const Paint& c) {
             m.SetMaterial(c("main")).Sphere({0, 0, 0}, {0.2f, 0.2f, 0.2f}, 4, 8);
             m.SetMaterial(c("accent"))
                 .SetTransform(Along({0, -0.02f, 0.16f}, {0, -0.2f, 1}))
                 .Cone({0, 0, 0}, 0.07f, 0.22f, 5);
             m.ResetTransform();
             Eyes(m, c, 0.09f, 0.06f, 0.15f, 0.045f);
         }},
        {"Tail", "Body", {0, 0.05f, -0.4f}, [](MeshBuilder& m, const Paint& c) {
             m.SetMaterial(c("main"))
                 .SetTransform(Place({0, 0, -0.15f}, {-20, 0, 0}))
                 .Box({0, 0, 0}, {0.3f, 0.04f, 0.3f});
             m.ResetTransform();
         }}};
    for (float s : {1.0f, -1.0f})
        j.push_back(
            {std::string("Wing_") + (s > 0 ? "L" : "R"),
             "Body",
             {s * 0.26f, 0.08f, 0},
             [s](MeshBuilder& m, const Paint& c) {
                 // The wing's mesh lies outward from its joint, so a turn about Z flaps it from
                 // the shoulder and not about its own middle.
                 m.SetMaterial(c("main")).Sphere({s * 0.32f, 0, -0.05f}, {0.34f, 0.05f, 0.24f}, 3, 8);
                 m.SetMaterial(c("second")).Sphere({s * 0.5f, -0.01f, -0.12f}, {0.16f, 0.04f, 0.12f}, 2, 6);
             }});
    return j;
}

std::vector<Joint> JointsOf(const EnemyKind& kind) {
    switch (kind.family) {
        case EnemyFamily::Humanoid:
            return Humanoid(kind.kind);
        case EnemyFamily::Blob:
            return Blob();
        case EnemyFamily::Spider:
            return Spider();
        case EnemyFamily::Plant:
            return Plant();
        case EnemyFamily::Bird:
            return Bird();
    }
    // Reached just for a value outside the enum. There is no default case, so a compiler can warn
    // when a new family is not handled. An empty rig would then be refused by MakeClip.
    return {};
}

// ---- clips ----------------------------------------------------------------------------------

class ClipMaker {
public:
    // Keeps a reference to the joint list, so the list must outlive the maker. Motions may name
    // joints that a rig lacks: the calls below drop them, which lets families and kinds share
    // motion code.
    ClipMaker(const std::vector<Joint>& joints, const std::string& name) : joints_(joints), clip_(name) {}

    bool Has(const std::string& joint) const {
        for (const Joint& j : joints_)
            if (j.name == joint) return true;
        return false;
    }
    // Falls back to zero for an unknown joint, though Shift asks Has first and does not depend on
    // that.
    Vec3 Rest(const std::string& joint) const {
        for (const Joint& j : joints_)
            if (j.name == joint) return j.offset;
        return {0, 0, 0};
    }
    // Euler keys (degrees) of one joint; a joint the rig lacks is skipped.
    void Turn(const std::string& joint, const std::vector<std::pair<float, Vec3>>& keys) {
        if (!Has(joint)) return;
        std::vector<std::pair<float, Quat>> q;
        q.reserve(keys.size());
        for (const auto& [t, e] : keys) q.emplace_back(t, Euler(e));
        clip_.Rotate(joint, q);
    }
    // Offsets from the joint's rest position.
    void Shift(const std::string& joint, const std::vector<std::pair<float, Vec3>>& keys) {
        if (!Has(joint)) return;
        std::vector<std::pair<float, Vec3>> k;
        k.reserve(keys.size());
        // The clip stores whole positions, not offsets. For a humanoid's Body, resting at y =
        // 0.75, an offset of 0.02 becomes 0.77. Without the rest position the part would jump to
        // its parent's origin.
        for (const auto& [t, d] : keys) k.emplace_back(t, Rest(joint) + d);
        clip_.Move(joint, k);
    }
    // The keys are plain scale factors: 1 keeps the joint's size, and nothing is added as Shift
    // does.
    void Size(const std::string& joint, const std::vector<std::pair<float, Vec3>>& keys) {
        if (Has(joint)) clip_.Scale(joint, keys);
    }
    // A back-and-forth swing about one axis: 0 -> +a -> 0 -> -a -> 0 over `period`.
    void Swing(const std::string& joint, Vec3 amplitude, float period, float phase = 0,
               Vec3 base = {0, 0, 0}) {
        std::vector<std::pair<float, Vec3>> keys;
        // Nine keys cover one full cycle, so the last pose equals the first and a loop closes
        // without a jump. The phase is a fraction of the period: 0 starts in the middle, and 0.25
        // starts at the full amplitude.
        for (int i = 0; i <= 8; ++i) {
            const float t = period * static_cast<float>(i) / 8.0f;
            keys.emplace_back(
                t, base + amplitude * std::sin(6.2831853f * (static_cast<float>(i) / 8.0f + phase)));
        }
        Turn(joint, keys);
    }
    void Bob(const std::string& joint, float height, float period) {
        Shift(joint, {{0, {0, 0, 0}}, {period / 2, {0, height, 0}}, {period, {0, 0, 0}}});
    }
    // A reference into this object; MakeClip returns a copy, because the maker ends with that
    // function.
    const ClipBuilder& clip() const { return clip_; }

private:
    const std::vector<Joint>& joints_;
    ClipBuilder clip_;
};

// Gentle motions that end in the pose they start from, since the default state loops.
void IdleClip(ClipMaker& c, EnemyFamily family, bool flying) {
    switch (family) {
        case EnemyFamily::Humanoid:
            c.Bob("Body", 0.02f, 1.6f);
            c.Swing("Arm_L", {0, 0, 4}, 1.6f);
            c.Swing("Arm_R", {0, 0, -4}, 1.6f);
            // The flying kind tucks its legs. Two equal keys hold the pose over the length of the
            // clip.
            if (flying)
                for (const char* leg : {"Leg_L", "Leg_R"})
                    c.Turn(leg, {{0, {-50, 0, 0}}, {1.6f, {-50, 0, 0}}});
            break;
        case EnemyFamily::Blob:
            c.Size("Body", {{0, {1, 1, 1}}, {0.6f, {1.06f, 0.92f, 1.06f}}, {1.2f, {1, 1, 1}}});
            break;
        case EnemyFamily::Spider:
            c.Bob("Body", 0.03f, 1.2f);
            break;
        case EnemyFamily::Plant:
            c.Swing("Stem", {0, 0, 6}, 2.0f);
            // The head runs a quarter cycle ahead of the stem, so the two do not nod in step.
            c.Swing("Head", {4, 0, 0}, 2.0f, 0.25f);
            break;
        case EnemyFamily::Bird:
            c.Swing("Wing_L", {0, 0, 35}, 0.5f);
            c.Swing("Wing_R", {0, 0, -35}, 0.5f);
            c.Bob("Body", 0.05f, 1.0f);
            break;
    }
}

// The run flag changes the pace and reach of walking humanoids and of spiders. The other branches
// use fixed numbers, so there it has no effect.
void MoveClip(ClipMaker& c, EnemyFamily family, bool run, bool flying) {
    const float period = run ? 0.5f : 0.8f, a = run ? 40.0f : 25.0f;
    switch (family) {
        case EnemyFamily::Humanoid:
            if (flying) {
                c.Turn("Body", {{0, {12, 0, 0}}, {1.0f, {12, 0, 0}}});
                for (const char* leg : {"Leg_L", "Leg_R"})
                    c.Turn(leg, {{0, {-50, 0, 0}}, {1.0f, {-50, 0, 0}}});
                c.Swing("Arm_L", {10, 0, 0}, 1.0f);
                c.Swing("Arm_R", {-10, 0, 0}, 1.0f);
                break;
            }
            // Legs swing against each other, and each arm against the leg on its own side. A walk
            // swings legs by 25 degrees and arms by 20; a run by 40 and 32.
            c.Swing("Leg_L", {a, 0, 0}, period);
            c.Swing("Leg_R", {-a, 0, 0}, period);
            c.Swing("Arm_L", {-a * 0.8f, 0, 0}, period);
            c.Swing("Arm_R", {a * 0.8f, 0, 0}, period);
            // The body rises twice per cycle, once for each step, with its peaks where the legs
            // are furthest apart.
            c.Shift("Body", {{0, {0, 0, 0}},
                             {period / 4, {0, 0.04f, 0}},
                             {period / 2, {0, 0, 0}},
                             {period * 0.75f, {0, 0.04f, 0}},
                             {period, {0, 0, 0}}});
            break;
        case EnemyFamily::Blob:
            c.Shift("Body", {{0, {0, 0, 0}}, {0.3f, {0, 0.18f, 0}}, {0.6f, {0, 0, 0}}});
            // Runs on the same three times as the hop above: flat on the ground at 0 and 0.6,
            // stretched at the top at 0.3. Change both together.
            c.Size("Body",
                   {{0, {1.1f, 0.85f, 1.1f}}, {0.3f, {0.92f, 1.1f, 0.92f}}, {0.6f, {1.1f, 0.85f, 1.1f}}});
            break;
        case EnemyFamily::Spider:
            for (int i = 1; i <= 4; ++i) {
                // Legs 1 and 3 of a side move together, and 2 and 4 half a period later. The right
                // side is shifted by another half, so the second right leg gets phase 1, which
                // equals 0.
                const float phase = (i % 2) ? 0.0f : 0.5f;
                c.Swing("Leg_L" + std::to_string(i), {0, a * 0.6f, 10}, period, phase);
                c.Swing("Leg_R" + std::to_string(i), {0, a * 0.6f, -10}, period, phase + 0.5f);
            }
            c.Bob("Body", 0.04f, period / 2);
            break;
        case EnemyFamily::Plant:
            c.Shift("Rig", {{0, {0, 0, 0}}, {0.4f, {0, 0.12f, 0}}, {0.8f, {0, 0, 0}}});
            c.Swing("Stem", {8, 0, 0}, 0.8f);
            break;
        case EnemyFamily::Bird:
            c.Turn("Body", {{0, {15, 0, 0}}, {0.3f, {15, 0, 0}}});
            c.Swing("Wing_L", {0, 0, 50}, 0.3f);
            c.Swing("Wing_R", {0, 0, -50}, 0.3f);
            break;
    }
}

// Picks the motion by family first and then by words in the state's name, so the order of the
// tests matters: the first match returns. Blob and spider have one attack each, whatever the name.
// A name that matches nothing ends up as an arm swing.
void AttackClip(ClipMaker& c, EnemyFamily family, const std::string& name) {
    if (family == EnemyFamily::Blob) {
        c.Shift("Body", {{0, {0, 0, 0}}, {0.25f, {0, 0, -0.1f}}, {0.4f, {0, 0.1f, 0.4f}}, {0.8f, {0, 0, 0}}});
        c.Size(
            "Body",
            {{0, {1, 1, 1}}, {0.25f, {1.15f, 0.8f, 1.15f}}, {0.4f, {0.85f, 1.1f, 1.3f}}, {0.8f, {1, 1, 1}}});
        return;
    }
    if (family == EnemyFamily::Spider) {
        c.Turn("Body", {{0, {0, 0, 0}}, {0.3f, {-25, 0, 0}}, {0.45f, {10, 0, 0}}, {0.8f, {0, 0, 0}}});
        c.Size("Head", {{0, {1, 1, 1}}, {0.45f, {1.2f, 1.2f, 1.2f}}, {0.8f, {1, 1, 1}}});
        return;
    }
    if (Has(name, "Jump")) {
        // Moves the whole rig: a short crouch, a leap to 0.8, a landing 0.3 ahead and a slide back
        // to the start.
        c.Shift("Rig", {{0, {0, 0, 0}},
                        {0.2f, {0, -0.1f, 0}},
                        {0.5f, {0, 0.8f, 0.2f}},
                        {0.8f, {0, 0, 0.3f}},
                        {1.1f, {0, 0, 0}}});
        // A negative turn about X lifts a hanging arm forward: -90 is level, and -170 is almost
        // straight up.
        for (const char* arm : {"Arm_L", "Arm_R"})
            c.Turn(arm, {{0, {0, 0, 0}}, {0.5f, {-170, 0, 0}}, {0.8f, {-40, 0, 0}}, {1.1f, {0, 0, 0}}});
        return;
    }
    if (Has(name, "Cast Spell")) {
        c.Turn("Arm_L", {{0, {0, 0, 0}}, {0.4f, {-150, 0, -20}}, {0.8f, {-150, 0, -20}}, {1.2f, {0, 0, 0}}});
        c.Turn("Arm_R", {{0, {0, 0, 0}}, {0.4f, {-150, 0, 20}}, {0.8f, {-150, 0, 20}}, {1.2f, {0, 0, 0}}});
        c.Turn("Head", {{0, {0, 0, 0}}, {0.4f, {-15, 0, 0}}, {1.2f, {0, 0, 0}}});
        return;
    }
    if (Has(name, "Reload") || Has(name, "Arrow")) {
        // Starts and ends in the aiming pose with both arms level, not at rest. The right hand
        // draws aside until 0.3 and snaps back within 0.05.
        c.Turn("Arm_L", {{0, {-90, 0, 0}}, {0.7f, {-90, 0, 0}}});
        c.Turn("Arm_R", {{0, {-90, 0, 0}}, {0.3f, {-70, 25, 0}}, {0.35f, {-90, 0, 0}}, {0.7f, {-90, 0, 0}}});
        return;
    }
    // A swing: wind back, strike forward, recover. Left or both arms where the name says so.
    const bool both = Has(name, "Double"), left = Has(name, "Left");
    // The strike key below takes 0.3 of this, so a punch passes through -27 degrees and another
    // swing through -33.
    const float strike = Has(name, "Punch") ? -90.0f : -110.0f;
    std::vector<std::string> arms;
    if (both || left) arms.emplace_back("Arm_L");
    if (both || !left) arms.emplace_back("Arm_R");
    // The wind-up sets the length of the clip, t0 + 0.5: 1.0 for the flying attack and 0.8 for the
    // rest.
    const float t0 = Has(name, "Fly") ? 0.5f : 0.3f;
    for (const std::string& arm : arms) {
        c.Turn(arm, {{0, {0, 0, 0}},
                     {t0, {-160, 0, 0}},
                     {t0 + 0.15f, {strike * 0.3f, 0, 0}},
                     {t0 + 0.5f, {0, 0, 0}}});
    }
    // The second slash is a wide twist of 30 degrees without a lean. The others lean back 8 and
    // forward 12, with a twist whose sign follows the arm; a double attack twists like a
    // right-handed one.
    if (Has(name, "Slash Attack 02"))
        c.Turn("Body", {{0, {0, 0, 0}}, {t0, {0, 30, 0}}, {t0 + 0.15f, {0, -30, 0}}, {t0 + 0.5f, {0, 0, 0}}});
    else
        c.Turn("Body", {{0, {0, 0, 0}},
                        {t0, {-8, left ? -15.0f : 15.0f, 0}},
                        {t0 + 0.15f, {12, left ? 15.0f : -15.0f, 0}},
                        {t0 + 0.5f, {0, 0, 0}}});
}

// The last key is the final pose, with no return to rest, since the controller gives "Die" no way
// back.
void DieClip(ClipMaker& c, EnemyFamily family) {
    switch (family) {
        case EnemyFamily::Blob:
            c.Size("Body", {{0, {1, 1, 1}}, {0.6f, {1.3f, 0.2f, 1.3f}}});
            break;
        case EnemyFamily::Plant:
            // The turns add up along the chain: the head tips 50 degrees on top of a stem already
            // bent by 45.
            c.Turn("Stem", {{0, {0, 0, 0}}, {0.8f, {0, 0, 45}}});
            c.Turn("Head", {{0, {0, 0, 0}}, {0.8f, {50, 0, 0}}});
            c.Turn("Jaw", {{0, {0, 0, 0}}, {0.8f, {25, 0, 0}}});
            break;
        default:
            // Tips the whole rig backwards onto its back. The lift of 0.25 below keeps the
            // thickness of the body from sinking into the floor.
            c.Turn("Rig", {{0, {0, 0, 0}}, {0.8f, {-85, 0, 0}}});
            c.Shift("Rig", {{0, {0, 0, 0}}, {0.8f, {0, 0.25f, 0}}});
            break;
    }
}

// Makes the clip for one state, chosen by the state's exact name. What is not listed here goes to
// AttackClip, so a misspelt walk or idle turns into an attack and is not reported.
ClipBuilder MakeClip(const std::vector<Joint>& joints, const EnemyKind& kind, const std::string& state) {
    ClipMaker c(joints, state);
    const bool flying = kind.kind == "Witch";
    if (state == "Idle" || state == "Fly Idle" || state == "Relax") {
        IdleClip(c, kind.family, flying);
    } else if (state == "Walk" || state == "Move Forward" || state == "Walk Forward" ||
               state == "Run Forward" || state == "Fly Forward") {
        MoveClip(c, kind.family, state == "Run Forward", flying);
    } else if (state == "Shake Head") {
        c.Swing("Head", {0, 25, 0}, 0.6f);
    } else if (state == "Nod Head") {
        c.Swing("Head", {15, 0, 0}, 0.6f);
    } else if (state == "Talking") {
        c.Swing("Head", {6, 0, 4}, 0.5f);
        // Swings about a base of -30 with an amplitude of 30, so the arm moves between hanging and
        // 60 degrees forward.
        c.Swing("Arm_R", {-30, 0, 0}, 1.0f, 0, {-30, 0, 0});
    } else if (state == "Breath Attack") {
        // The head stays tilted back and the jaw open from the first key to the last, so the clip
        // can loop for as long as the breath lasts.
        c.Turn("Head", {{0, {-20, 0, 0}}, {0.3f, {-25, 0, 0}}, {0.6f, {-20, 0, 0}}});
        c.Turn("Jaw", {{0, {40, 0, 0}}, {0.3f, {45, 0, 0}}, {0.6f, {40, 0, 0}}});
    } else if (state == "Die") {
        DieClip(c, kind.family);
    } else {
        AttackClip(c, kind.family, state);
    }
    // Unknown joints are dropped without a word, so a state that does not suit its rig shows up
    // here. "Talking" on a blob, which has neither a head nor arms, would throw.
    if (c.clip().channels().empty())
        throw std::logic_error("enemy " + kind.kind + ": clip '" + state + "' moves nothing");
    return c.clip();
}

// ---- controller -----------------------------------------------------------------------------

bool Loops(const EnemyKind& kind, const std::string& state) {
    // The default state and the bool states can last for any time, so they loop. The rest are
    // triggers and play once.
    if (state == kind.defaultState) return true;
    for (const std::string& b : kind.bools)
        if (b == state) return true;
    return false;
}

Json When(const std::string& parameter, const char* mode) {
    return {{"parameter", parameter}, {"mode", mode}};
}

// Transitions made here can be interrupted, so a new state need not wait for a blend to end.
Json Go(const std::string& from, const std::string& to, Json conditions, float duration = 0.15f) {
    return {{"from", from},
            {"to", to},
            {"conditions", std::move(conditions)},
            {"duration", duration},
            {"interrupt", true}};
}

// Builds the state machine from the kind's lists. Bools hold a state while they are set, and their
// order in the table is their precedence; triggers can fire from any state and then return home.
Json Controller(const EnemyKind& kind, const std::vector<std::string>& states) {
    Json parameters = Json::array();
    for (const std::string& b : kind.bools)
        parameters.push_back({{"name", b}, {"type", "bool"}, {"default", false}});
    for (const std::string& t : kind.triggers) parameters.push_back({{"name", t}, {"type", "trigger"}});
    Json list = Json::array();
    for (const std::string& s : states) list.push_back({{"name", s}, {"clip", s}, {"loop", Loops(kind, s)}});
    Json transitions = Json::array();
    for (const std::string& t : kind.triggers)
        transitions.push_back(Go("Any", t, Json::array({When(t, "trigger")}), 0.1f));
    const std::string& home = kind.defaultState;
    for (std::size_t s = 0; s < kind.bools.size(); ++s) {
        const std::string& b = kind.bools[s];
        transitions.push_back(Go(home, b, Json::array({When(b, "true")})));
        for (std::size_t t = 0; t < kind.bools.size(); ++t) {
            if (t == s) continue;
            // A bool of higher precedence takes over at once; a lower one once this one is cleared.
            Json conditions = Json::array({When(kind.bools[t], "true")});
            // For example, "Nod Head" stands before "Talking": going from talking to nodding needs
            // just the nod's bool, while the way back also needs that bool cleared. Without this
            // second condition two set bools would send the machine back and forth.
            if (t > s) conditions.push_back(When(b, "false"));
            transitions.push_back(Go(b, kind.bools[t], conditions));
        }
        // When this bool is cleared while a lower one is set, this transition and the direct one
        // both apply. The direct one stands earlier in the list.
        transitions.push_back(Go(b, home, Json::array({When(b, "false")})));
    }
    // An attack goes back to the default state when its clip has ended. "Die" gets no such
    // transition and so keeps its last pose.
    for (const std::string& t : kind.triggers)
        if (t != "Die")
            transitions.push_back(
                {{"from", t}, {"to", home}, {"exitTime", 1.0}, {"duration", 0.2}, {"interrupt", true}});
    return {{"format", 1},
            {"parameters", parameters},
            {"states", list},
            {"defaultState", home},
            {"transitions", transitions}};
}

// ---- prefab ---------------------------------------------------------------------------------


// glTF's right-handed axes to the engine's left-handed ones: X is mirrored.
Json Point(Vec3 p) {
    // Meant for positions: the left arm's x of 0.39 becomes -0.39. Sizes and radii must not pass
    // through it, as their sign would flip.
    return Json::array({FileNumber(-p.x), FileNumber(p.y), FileNumber(p.z)});
}

// The collider sits on the prefab's root, which is not scaled, so each measure is multiplied by
// the recipe's scale here. A humanoid's capsule is centred at 0.9 with a height of 1.8, so its
// bottom is on the floor at any scale.
Json Collider(EnemyFamily family, float s) {
    switch (family) {
        case EnemyFamily::Blob:
            return {
                {"type", "SphereCollider"}, {"center", Point({0, 0.45f * s, 0})}, {"radius", FileNumber(0.5f * s)}};
        case EnemyFamily::Spider:
            return {{"type", "BoxCollider"},
                    {"center", Point({0, 0.5f * s, -0.1f * s})},
                    {"size", Json::array({FileNumber(1.4f * s), FileNumber(0.8f * s), FileNumber(1.2f * s)})}};
        case EnemyFamily::Bird:
            return {{"type", "SphereCollider"}, {"center", Point({0, 0.6f * s, 0})}, {"radius", FileNumber(0.4f * s)}};
        case EnemyFamily::Plant:
            return {{"type", "CapsuleCollider"},
                    {"center", Point({0, 0.75f * s, 0})},
                    {"radius", FileNumber(0.42f * s)},
                    {"height", FileNumber(1.5f * s)}};
        // Leaves the switch for the capsule below, which also serves as the answer for a value
        // outside the enum.
        case EnemyFamily::Humanoid:
            break;
    }
    return {{"type", "CapsuleCollider"},
            {"center", Point({0, 0.9f * s, 0})},
            {"radius", FileNumber(0.4f * s)},
            {"height", FileNumber(1.8f * s)}};
}

// Collects the children of one parent and calls itself for each of them, so a flat joint list
// becomes a nested tree. An empty parent name starts at the top, and a joint without children ends
// the recursion.
Json ObjectTree(const std::vector<Joint>& joints, const std::string& parent, const EnemyKind& kind,
                const EnemyKeys& keys, float scale) {
    Json list = Json::array();
    for (const Joint& j : joints) {
        if (j.parent != parent) continue;
        Json o = {{"name", j.name}};
        if (j.offset != Vec3(0)) o["transform"] = {{"position", Point(j.offset)}};
        // The scale goes on the rig alone. Everything visible hangs below it, the weapon too, so
        // scaling a deeper joint as well would count twice.
        if (j.name == "Rig" && scale != 1)
            o["transform"]["scale"] = Json::array({FileNumber(scale), FileNumber(scale), FileNumber(scale)});
        if (j.mesh)
            o["components"] = Json::array({{{"type", "ModelInstance"}, {"model", keys.Part(j.name)}}});
        Json children = ObjectTree(joints, j.name, kind, keys, scale);
        // The weapon is a separate model named by its key. Kinds with an empty key, such as the
        // golem, leave the hand bare.
        if (j.name == "Hand_R" && !kind.weapon.empty())
            children.push_back(
                {{"name", "Weapon"},
                 {"tag", "Wepon"},
                 {"transform", {{"rotation", Json::array({90, 0, 0})}}},
                 {"components", Json::array({{{"type", "ModelInstance"}, {"model", kind.weapon}}})}});
        if (!children.empty()) o["children"] = children;
        list.push_back(std::move(o));
    }
    return list;
}

}  // namespace

// Derives the asset keys from the kind's name, for example "Enemy/Slime" for the prefab and
// "Enemy/Slime/Clips" for the clips. Prefab and controller refer to each other's assets by these
// strings, so they should be formed here and nowhere else.
EnemyKeys::EnemyKeys(const std::string& kind)
    : prefab("Enemy/" + kind),
      clips("Enemy/" + kind + "/Clips"),
      controller("Enemy/" + kind + "/Controller"),
      ragdoll("Enemy/" + kind + "/Ragdoll") {}

// For the slime's body this gives "Enemy/Slime/BodyMesh".
std::string EnemyKeys::Part(const std::string& joint) const {
    return prefab + "/" + joint + "Mesh";
}

// The table is built on the first call and then lives until the program ends, so references and
// pointers into it stay valid.
const std::vector<EnemyKind>& EnemyKinds() {
    using F = EnemyFamily;
    // The columns are name, family, bools, triggers, default state, weapon key, markers and the
    // ragdoll flag. The order of the bools matters: a spider's "Run Forward" wins over "Walk
    // Forward". A state name must appear once per row, as it also names a clip.
    static const std::vector<EnemyKind> kinds = {
        {"Basic", F::Humanoid, {"Walk"}, {"Right Throw"}, "Idle", "Weapon/Axe", {}},
        {"Archer", F::Humanoid, {}, {"Crossbow Reload"}, "Idle", "Weapon/Crossbow", {"ArrowPos"}},
        {"Crow", F::Bird, {"Fly Forward"}, {}, "Idle", "", {"DropPos"}},
        {"DeathKnight",
         F::Humanoid,
         {},
         {"Jump Attack", "Slash Attack 01", "Slash Attack 02", "Double Attack", "Die"},
         "Idle",
         "Weapon/Sword",
         {},
         false},
        {"Golem", F::Humanoid, {}, {"Right Punch Attack", "Left Punch Attack"}, "Walk", "", {}, false},
        {"NakedMale",
         F::Humanoid,
         {"Shake Head", "Nod Head", "Talking", "Walk", "Relax"},
         {"Melee Left Attack 01"},
         "Idle",
         "",
         {}},
        {"PlantMonster",
         F::Plant,
         {"Breath Attack", "Walk Forward"},
         {"Die"},
         "Idle",
         "",
         {"BreathPos"},
         false},
        {"SkeletonArcher",
         F::Humanoid,
         {},
         {"Arrow Attack", "Cast Spell"},
         "Idle",
         "Weapon/Bow",
         {"ArrowPos"}},
        {"Slime", F::Blob, {"Move Forward"}, {"Melee Attack"}, "Idle", "", {}},
        {"SlimeRed", F::Blob, {"Move Forward"}, {"Melee Attack"}, "Idle", "", {}},
        {"Spider", F::Spider, {"Run Forward", "Walk Forward"}, {"Projectile Attack"}, "Idle", "", {}},
        {"Warrior", F::Humanoid, {}, {"Melee Left Attack 01"}, "Idle", "Weapon/Hammer", {"HammerPos"}},
        {"Witch",
         F::Humanoid,
         {"Fly Forward", "Fly Idle"},
         {"Fly Melee Right Attack 01"},
         "Idle",
         "Weapon/Wand",
         {}},
    };
    return kinds;
}

// Compares the exact name and returns null when there is none, so callers must check. The pointer
// refers to the static table and must not be freed.
const EnemyKind* FindEnemyKind(const std::string& kind) {
    for (const EnemyKind& k : EnemyKinds())
        if (k.kind == kind) return &k;
    return nullptr;
}

// Builds all assets of one recipe in memory. Joints come first, since models, clips and object
// trees are derived from them. An unknown kind or an unsuitable state ends the build with an
// exception, so no half-built result is returned.
EnemyAssets BuildEnemy(const EnemyRecipe& recipe, const PropPalette& shared) {
    const EnemyKind* kind = FindEnemyKind(recipe.kind);
    if (!kind) throw std::invalid_argument("no enemy kind '" + recipe.kind + "'");
    const PropPalette palette = shared.With(recipe.colors);
    const std::vector<Joint> joints = JointsOf(*kind);
    const EnemyKeys keys(kind->kind);
    EnemyAssets a;

    std::map<std::string, int> index;
    for (const Joint& j : joints) {
        // Throws when a parent is missing or is listed after its child.
        const int parent = j.parent.empty() ? -1 : index.at(j.parent);
        // Joints without a mesh get a node as well, because clips move some of them, such as
        // "Rig".
        index[j.name] = a.clips.AddNode(j.name, parent, j.offset);
        if (!j.mesh) continue;
        EnemyJointModel part{j.name, {}};
        // Holds a reference to this part, so the colours land in its own model. The part may be
        // moved into the list after the mesh function has run, not before.
        const Paint paint = [&palette, &part](const std::string& c) { return palette(part.model, c); };
        MeshBuilder mesh;
        j.mesh(mesh, paint);
        const int node = part.model.AddNode(j.name);
        part.model.node(node).mesh = part.model.AddMesh(j.name, mesh);
        a.parts.push_back(std::move(part));
    }

    // One list drives both the clips and the controller, so each state has a clip of the same
    // name.
    std::vector<std::string> states = {kind->defaultState};
    for (const std::string& b : kind->bools) states.push_back(b);
    for (const std::string& t : kind->triggers) states.push_back(t);
    for (const std::string& s : states) a.clips.AddClip(MakeClip(joints, *kind, s));
    a.controller = Controller(*kind, states);

    const float s = recipe.scale;
    Json components = Json::array(
        {{{"type", "Rigidbody"},
          {"mass", 1},
          {"constraints", Json::array({"FreezePositionZ", "FreezeRotation"})}},
         Collider(kind->family, s),
         {{"type", "Animator"}, {"controller", keys.controller}, {"clips", Json::array({keys.clips})}}});
    Json children = ObjectTree(joints, "", *kind, keys, s);
    for (const std::string& m : kind->markers) {
        // Markers other than these two, such as "ArrowPos" and "HammerPos", share a point in front
        // of the chest. They are children of the unscaled root, hence the multiplication: at scale
        // 2 the point becomes (0, 2.4, 1.2). They do not follow the animated joints.
        const Vec3 at = m == "DropPos"     ? Vec3(0, 0.2f, 0)
                        : m == "BreathPos" ? Vec3(0, 1.25f, 0.45f)
                                           : Vec3(0, 1.2f, 0.6f);
        children.push_back({{"name", m}, {"transform", {{"position", Point(at * s)}}}});
    }
    Json root = {{"id", 1},
                 {"name", kind->kind},
                 {"tag", "EnemyBody"},
                 {"components", components},
                 {"children", children}};
    a.prefab = {{"format", 1}, {"objects", Json::array({root})}};
    // The ragdoll reuses the same part models but is one rigid body without an Animator, so it
    // falls in its rest pose. Unlike the living enemy it may move along Z and rotate. For kinds
    // without one, a.ragdoll is left as it was created.
    if (kind->ragdoll) {
        // Tipped a little backwards so that it topples; the weapon stays with the body.
        Json body = {{"id", 1},
                     {"name", kind->kind + "Ragdoll"},
                     {"transform", {{"rotation", Json::array({-12, 0, 6})}}},
                     {"components", Json::array({{{"type", "Rigidbody"}, {"mass", 1}, {"angularDrag", 0.5}},
                                                 Collider(kind->family, s)})},
                     {"children", ObjectTree(joints, "", *kind, keys, s)}};
        a.ragdoll = {{"format", 1}, {"objects", Json::array({body})}};
    }
    return a;
}

}  // namespace ew::assetgen
