#pragma once
// Keyframed node animations: one clip holds channels, each the translation, rotation or scale of one
// node (by name) at ascending key times, interpolated linearly or held (step).
//
//   ClipBuilder wave("Wave Hand");
//   wave.Rotate("UpperArm_R", {{0, Euler({0, 0, -150})}, {1, Euler({0, 0, -150})}});
//   wave.Rotate("LowerArm_R", {{0, Euler({0, 0, -20})}, {0.5f, Euler({0, 0, 20})}, {1, Euler({0, 0, -20})}});
//
// Rotations are slerped along the shorter arc, so keys of a full turn must lie less than 180° apart.
#include <string>
#include <utility>
#include <vector>

#include "MeshBuilder.h"

namespace ew::assetgen {

enum class ChannelPath { Translation, Rotation, Scale };
enum class Interpolation { Linear, Step };

struct ChannelDef {
    std::string node;
    ChannelPath path = ChannelPath::Translation;
    Interpolation interpolation = Interpolation::Linear;
    std::vector<float> times;
    std::vector<Vec4> values;  // xyz for translation and scale; rotations as (x, y, z, w)
};

class ClipBuilder {
public:
    explicit ClipBuilder(std::string name) : name_(std::move(name)) {}

    // Keys must have ascending times (std::invalid_argument otherwise).
    ClipBuilder& Move(const std::string& node, const std::vector<std::pair<float, Vec3>>& keys,
                      Interpolation interpolation = Interpolation::Linear);
    ClipBuilder& Rotate(const std::string& node, const std::vector<std::pair<float, Quat>>& keys,
                        Interpolation interpolation = Interpolation::Linear);
    ClipBuilder& Scale(const std::string& node, const std::vector<std::pair<float, Vec3>>& keys,
                       Interpolation interpolation = Interpolation::Linear);

    const std::string& name() const { return name_; }
    const std::vector<ChannelDef>& channels() const { return channels_; }
    // The time of the last key of any channel.
    float Length() const;

private:
    ChannelDef& Add(const std::string& node, ChannelPath path, Interpolation interpolation);

    std::string name_;
    std::vector<ChannelDef> channels_;
};

}  // namespace ew::assetgen
