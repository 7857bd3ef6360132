#pragma once
// The joints every character shares, by name, and where they sit for one character's proportions.
// Clips animate these nodes only (their rotations, and the translation, rotation and scale of
// "Rig"), so one clip set plays on every character. The rest rotation of every joint is identity;
// "Rig" rests at the origin, the feet's soles, so a walker's pivot is on the ground.
//
//   Rig
//   └ Hips
//     ├ Torso
//     │ ├ Head
//     │ ├ UpperArm_L └ LowerArm_L
//     │ └ UpperArm_R └ LowerArm_R
//     ├ UpperLeg_L └ LowerLeg_L
//     └ UpperLeg_R └ LowerLeg_R
//
// Left and right are the character's own: it faces +Z, so its left side is +X (glTF axes).
#include <string>
#include <vector>

#include "CharacterRecipe.h"

namespace ew::assetgen {

struct RigJoint {
    std::string name;
    int parent = -1;  // index into the joints, -1 for Rig
    Vec3 offset{0, 0, 0};
};

class CharacterRig {
public:
    static constexpr const char* kRig = "Rig";
    static constexpr const char* kHips = "Hips";
    static constexpr const char* kTorso = "Torso";
    static constexpr const char* kHead = "Head";

    explicit CharacterRig(const CharacterRecipe& recipe);

    const std::vector<RigJoint>& joints() const { return joints_; }
    // The joint's path of names from Rig ("Rig/Hips/Torso/Head").
    std::string Path(const std::string& joint) const;
    // The joint's rest position relative to Rig.
    Vec3 RestPosition(const std::string& joint) const;
    int Find(const std::string& joint) const;

    // Proportions the meshes follow (lengths along the limbs, from joint to joint).
    float upperLeg = 0, lowerLeg = 0, hipWidth = 0, torsoHeight = 0, torsoWidth = 0;
    float upperArm = 0, lowerArm = 0, shoulderWidth = 0;
    float height = 0;  // from the soles to the top of the head, without hair or hats
    static constexpr float kHeadRadius = 0.4f;
    static constexpr float kHeadCentre = 0.38f;  // above the Head joint
    static constexpr float kPelvis = 0.06f;      // Hips joint above the leg joints
    static constexpr float kWaist = 0.08f;       // Torso joint above the Hips joint

private:
    int Add(const std::string& name, int parent, Vec3 offset);
    std::vector<RigJoint> joints_;
};

// The joint names in tree order: the nodes every clip may address.
const std::vector<std::string>& RigJointNames();

}  // namespace ew::assetgen
