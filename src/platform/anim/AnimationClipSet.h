#pragma once
// The clips of one animation file (what the "anim-gltf" asset kind yields).
#include <string_view>
#include <vector>

#include "platform/anim/AnimationClip.h"

namespace ew {

struct AnimationClipSet {
    std::vector<AnimationClip> clips;

    const AnimationClip* Find(std::string_view name) const {
        for (const AnimationClip& c : clips)
            if (c.name == name) return &c;
        return nullptr;
    }
};

}  // namespace ew
