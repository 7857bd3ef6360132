#include "CharacterPrefabs.h"

#include <cmath>

#include "WalkerController.h"

namespace ew::assetgen {

namespace {

using Json = nlohmann::ordered_json;

double R(float v) {
    const double r = std::round(static_cast<double>(v) * 1e4) / 1e4;
    return r == 0 ? 0.0 : r;
}

// glTF's right-handed axes to the engine's left-handed ones: X is mirrored.
Json EnginePoint(Vec3 p) {
    return Json::array({R(-p.x), R(p.y), R(p.z)});
}

Json Model(const std::string& key) {
    return {{"type", "ModelInstance"}, {"model", key}};
}

Json JointObject(const CharacterRig& rig, int joint, const CharacterKeys& keys) {
    const RigJoint& j = rig.joints()[static_cast<std::size_t>(joint)];
    Json o = {{"name", j.name}};
    if (j.offset != Vec3(0)) o["transform"] = {{"position", EnginePoint(j.offset)}};
    if (j.parent >= 0) o["components"] = Json::array({Model(keys.Part(j.name))});
    Json children = Json::array();
    for (std::size_t i = 0; i < rig.joints().size(); ++i)
        if (rig.joints()[i].parent == joint) children.push_back(JointObject(rig, static_cast<int>(i), keys));
    if (!children.empty()) o["children"] = children;
    return o;
}

// One loose body of the ragdoll: the first joint at the body's origin, the others below it, tilted a
// little (engine Euler degrees) so that it topples. Its rounded collider is laid out from the rig
// rather than the meshes, so the bodies start side by side without overlapping and fall apart
// instead of bursting.
Json Body(const std::string& name, const std::vector<std::string>& joints, float mass, Json collider,
          Vec3 tilt, const CharacterRig& rig, const CharacterKeys& keys) {
    const Vec3 origin = rig.RestPosition(joints.front());
    Json children = Json::array();
    for (std::size_t i = 1; i < joints.size(); ++i)
        children.push_back({{"name", joints[i]},
                            {"transform", {{"position", EnginePoint(rig.RestPosition(joints[i]) - origin)}}},
                            {"components", Json::array({Model(keys.Part(joints[i]))})}});
    Json components = Json::array({{{"type", "Rigidbody"}, {"mass", R(mass)}, {"angularDrag", 0.5}},
                                   std::move(collider),
                                   Model(keys.Part(joints.front()))});
    Json o = {
        {"name", name},
        {"transform",
         {{"position", EnginePoint(origin)}, {"rotation", Json::array({R(tilt.x), R(tilt.y), R(tilt.z)})}}},
        {"components", components}};
    if (!children.empty()) o["children"] = children;
    return o;
}

// An upright capsule of the given length whose top end is `top` below the body's origin.
Json Capsule(float x, float top, float length, float radius) {
    return {{"type", "CapsuleCollider"},
            {"center", EnginePoint({x, top - length / 2, 0})},
            {"radius", R(radius)},
            {"height", R(length)}};
}

}  // namespace

CharacterKeys::CharacterKeys(const std::string& name)
    : walker("Character/" + name), ragdoll("Character/" + name + "/Ragdoll") {}

std::string CharacterKeys::Part(const std::string& joint) const {
    return walker + "/" + joint + "Mesh";
}

Json BuildWalkerPrefab(const CharacterRecipe& recipe, const CharacterRig& rig, const CharacterKeys& keys) {
    const float h = rig.height;
    Json components = Json::array(
        {{{"type", "Rigidbody"}, {"mass", 1}, {"constraints", Json::array({"FreezeRotation"})}},
         {{"type", "CapsuleCollider"},
          {"center", Json::array({0, R(h / 2), 0})},
          {"radius", 0.42},
          {"height", R(h)}},
         {{"type", "Animator"}, {"controller", kControllerKey}, {"clips", Json::array({kClipsKey})}},
         {{"type", "PlayerManager"},
          {"stageLayer", Json::array({"Stage"})},
          {"playerRagdoll", keys.ragdoll},
          {"voiceType", recipe.voiceType}},
         // The versus battle's parts; a walker with no room plays on without them.
         {{"type", "NetworkView"}},
         {{"type", "NetTransformView"}},
         {{"type", "NetAnimatorView"},
          {"bools", WalkerBoolParameters()},
          {"triggers", WalkerTriggerParameters()}},
         {{"type", "VsPlayer"}, {"enabled", false}, {"ghostMat", kGhostMaterialKey}}});
    Json root = {{"id", 1},
                 {"name", recipe.name},
                 {"tag", "PlayerBody"},
                 {"layer", "Player"},
                 // Placed walkers take this rotation: facing right (+X), the way they set off.
                 {"transform", {{"rotation", Json::array({0, 90, 0})}}},
                 {"components", components},
                 {"children", Json::array({JointObject(rig, rig.Find(CharacterRig::kRig), keys)})}};
    return {{"format", 1}, {"objects", Json::array({root})}};
}

Json BuildRagdollPrefab(const CharacterRecipe& recipe, const CharacterRig& rig, const CharacterKeys& keys) {
    const float C = CharacterRig::kHeadCentre, head = CharacterRig::kHeadRadius * 0.9f;
    const float bodyTop = CharacterRig::kWaist + rig.torsoHeight - 0.03f, bodyBottom = -0.12f;
    const float bodyRadius = rig.torsoWidth * 0.42f;
    const float arm = rig.upperArm + rig.lowerArm + 0.1f, leg = rig.upperLeg + rig.lowerLeg - 0.12f;
    Json bodies = Json::array();
    bodies.push_back(
        Body("Head", {"Head"}, 0.5f,
             {{"type", "SphereCollider"}, {"center", EnginePoint({0, C, 0})}, {"radius", R(head)}},
             {-6, 0, 0}, rig, keys));
    bodies.push_back(Body("Body", {"Hips", "Torso"}, 1.2f,
                          Capsule(0, bodyTop, bodyTop - bodyBottom, bodyRadius), {-4, 0, 0}, rig, keys));
    for (const auto& [side, sign] : {std::pair{"L", 1.0f}, std::pair{"R", -1.0f}}) {
        const std::string s = side;
        // Arms hang outside the body's capsule, legs below it; both lean outwards. In the engine the
        // character's left is -X, so a positive roll leans the left limbs out.
        const float armX = bodyRadius + 0.09f - rig.shoulderWidth;
        bodies.push_back(Body("Arm_" + s, {"UpperArm_" + s, "LowerArm_" + s}, 0.3f,
                              Capsule(sign * armX, -0.05f, arm, 0.08f), {0, 0, sign * 12}, rig, keys));
        bodies.push_back(Body("Leg_" + s, {"UpperLeg_" + s, "LowerLeg_" + s}, 0.4f,
                              Capsule(0, -0.1f, leg, 0.085f), {0, 0, sign * 6}, rig, keys));
    }
    Json root = {{"name", recipe.name + " Ragdoll"}, {"children", bodies}};
    return {{"format", 1}, {"objects", Json::array({root})}};
}

}  // namespace ew::assetgen
