#pragma once
// What an Animator reports about a playing state.
#include <string>
#include <string_view>

namespace ew {

struct AnimatorStateInfo {
    std::string name;  // empty when nothing plays
    int index = -1;    // index into the controller's states
    // Playing time over the clip's length: grows past 1 (2.5 = halfway through the third pass);
    // for clips that do not loop the pose holds at the end while it grows.
    float normalizedTime = 0;
    float length = 0;  // seconds of one pass
    float speed = 1;   // the state's own speed
    bool loop = false;

    bool IsName(std::string_view stateName) const { return index >= 0 && name == stateName; }
};

}  // namespace ew
