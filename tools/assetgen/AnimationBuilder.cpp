/*
 * Collects the channels of one clip. Move, Rotate and Scale share one path: the key times are
 * checked first, then Add appends an empty channel, and its times and values are filled in step,
 * so entry i of one belongs to entry i of the other. As the check comes before Add, rejected keys
 * leave the clip as it was.
 */
#include "AnimationBuilder.h"

#include <algorithm>
#include <stdexcept>

namespace ew::assetgen {

namespace {

// The negated comparison rejects equal times as well as falling ones, and NaN too, since any
// comparison with it is false.
template <class V>
void CheckTimes(const std::string& clip, const std::string& node,
                const std::vector<std::pair<float, V>>& keys) {
    if (keys.empty())
        throw std::invalid_argument("clip '" + clip + "': a channel of '" + node + "' without keys");
    for (std::size_t i = 1; i < keys.size(); ++i)
        if (!(keys[i].first > keys[i - 1].first))
            throw std::invalid_argument("clip '" + clip + "': key times of '" + node + "' are not ascending");
}

}  // namespace

// The reference points into channels_, so it holds only until the next Add, which may reallocate
// the vector.
ChannelDef& ClipBuilder::Add(const std::string& node, ChannelPath path, Interpolation interpolation) {
    ChannelDef& c = channels_.emplace_back();
    c.node = node;
    c.path = path;
    c.interpolation = interpolation;
    return c;
}

ClipBuilder& ClipBuilder::Move(const std::string& node, const std::vector<std::pair<float, Vec3>>& keys,
                               Interpolation interpolation) {
    CheckTimes(name_, node, keys);
    ChannelDef& c = Add(node, ChannelPath::Translation, interpolation);
    for (const auto& [t, v] : keys) {
        c.times.push_back(t);
        c.values.emplace_back(v, 0);
    }
    return *this;
}

ClipBuilder& ClipBuilder::Rotate(const std::string& node, const std::vector<std::pair<float, Quat>>& keys,
                                 Interpolation interpolation) {
    CheckTimes(name_, node, keys);
    ChannelDef& c = Add(node, ChannelPath::Rotation, interpolation);
    for (const auto& [t, q] : keys) {
        // Normalised here because channel values must be unit quaternions; any non-zero multiple
        // of a rotation is accepted.
        const Quat n = glm::normalize(q);
        c.times.push_back(t);
        c.values.emplace_back(n.x, n.y, n.z, n.w);
    }
    return *this;
}

ClipBuilder& ClipBuilder::Scale(const std::string& node, const std::vector<std::pair<float, Vec3>>& keys,
                                Interpolation interpolation) {
    CheckTimes(name_, node, keys);
    ChannelDef& c = Add(node, ChannelPath::Scale, interpolation);
    for (const auto& [t, v] : keys) {
        c.times.push_back(t);
        c.values.emplace_back(v, 0);
    }
    return *this;
}

// back() is valid because CheckTimes admits no channel without keys. A clip without channels has
// length 0.
float ClipBuilder::Length() const {
    float length = 0;
    for (const ChannelDef& c : channels_) length = std::max(length, c.times.back());
    return length;
}

}  // namespace ew::assetgen
