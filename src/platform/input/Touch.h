#pragma once
// The tracked finger as game code reads it (Input::GetTouch).
#include <cstdint>

#include "platform/core/Math.h"

namespace ew {

enum class TouchPhase {
    Began,       // went down this frame
    Moved,       // moved this frame
    Stationary,  // down, not moved this frame
    Ended,       // lifted this frame; gone next frame
};

struct Touch {
    std::int64_t fingerId = 0;
    Vec2 position{0, 0};  // pixels, origin bottom-left, y up
    TouchPhase phase = TouchPhase::Began;
};

}  // namespace ew
