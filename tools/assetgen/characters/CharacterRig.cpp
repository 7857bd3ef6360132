/*
 * Builds the shared joint tree for one character's proportions and answers questions about it. The
 * constructor derives the limb lengths from the recipe and adds the joints parent first, each with
 * an offset from its parent. Path and RestPosition then find a joint by name and follow the parent
 * indices up to Rig.
 */
#include "CharacterRig.h"

#include <stdexcept>

namespace ew::assetgen {

// The order matches the order in which the constructor adds the joints; keep the two in step.
const std::vector<std::string>& RigJointNames() {
    static const std::vector<std::string> names = {"Rig",        "Hips",       "Torso",      "Head",
                                                   "UpperArm_L", "LowerArm_L", "UpperArm_R", "LowerArm_R",
                                                   "UpperLeg_L", "LowerLeg_L", "UpperLeg_R", "LowerLeg_R"};
    return names;
}

CharacterRig::CharacterRig(const CharacterRecipe& r) {
    upperLeg = 0.36f * r.height;
    lowerLeg = 0.34f * r.height;
    hipWidth = 0.15f * r.width;
    torsoHeight = 0.6f * r.height;
    torsoWidth = 0.5f * r.width;
    upperArm = 0.3f * r.height;
    lowerArm = 0.26f * r.height;
    // Measured from the body's middle to one shoulder: 0.25 + 0.07 = 0.32 at width 1.
    shoulderWidth = torsoWidth * 0.5f + 0.07f;
    const float hipsY = upperLeg + lowerLeg + kPelvis;
    const int rig = Add(kRig, -1, {0, 0, 0});
    const int hips = Add(kHips, rig, {0, hipsY, 0});
    const int torso = Add(kTorso, hips, {0, kWaist, 0});
    Add(kHead, torso, {0, torsoHeight + 0.02f, 0});
    for (const auto& [side, sign] : {std::pair{"L", 1.0f}, std::pair{"R", -1.0f}}) {
        const int upper =
            Add(std::string("UpperArm_") + side, torso, {sign * shoulderWidth, torsoHeight - 0.1f, 0});
        Add(std::string("LowerArm_") + side, upper, {0, -upperArm, 0});
    }
    for (const auto& [side, sign] : {std::pair{"L", 1.0f}, std::pair{"R", -1.0f}}) {
        const int upper = Add(std::string("UpperLeg_") + side, hips, {sign * hipWidth, -kPelvis, 0});
        Add(std::string("LowerLeg_") + side, upper, {0, -upperLeg, 0});
    }
    // At height 1 this is 0.76 + 0.08 + 0.6 + 0.02 + 0.38 + 0.372 = 2.212. The head part does not
    // scale with the recipe.
    height = hipsY + kWaist + torsoHeight + 0.02f + kHeadCentre + kHeadRadius * 0.93f;
}

// Returns the new joint's index for use as a parent, so a parent has to be added before its
// children.
int CharacterRig::Add(const std::string& name, int parent, Vec3 offset) {
    joints_.push_back({name, parent, offset});
    return static_cast<int>(joints_.size() - 1);
}

// Returns -1 for an unknown name, which Path and RestPosition turn into an exception.
int CharacterRig::Find(const std::string& joint) const {
    for (std::size_t i = 0; i < joints_.size(); ++i)
        if (joints_[i].name == joint) return static_cast<int>(i);
    return -1;
}

std::string CharacterRig::Path(const std::string& joint) const {
    int i = Find(joint);
    if (i < 0) throw std::invalid_argument("no joint '" + joint + "'");
    std::string path = joints_[static_cast<std::size_t>(i)].name;
    for (i = joints_[static_cast<std::size_t>(i)].parent; i >= 0;
         i = joints_[static_cast<std::size_t>(i)].parent)
        path = joints_[static_cast<std::size_t>(i)].name + "/" + path;
    return path;
}

// Summing offsets is enough because no joint is rotated at rest. At height and width 1, LowerLeg_L
// gives (0.15, 0.76 - 0.06 - 0.36, 0) = (0.15, 0.34, 0).
Vec3 CharacterRig::RestPosition(const std::string& joint) const {
    int i = Find(joint);
    if (i < 0) throw std::invalid_argument("no joint '" + joint + "'");
    Vec3 p(0);
    for (; i >= 0; i = joints_[static_cast<std::size_t>(i)].parent)
        p += joints_[static_cast<std::size_t>(i)].offset;
    return p;
}

}  // namespace ew::assetgen
