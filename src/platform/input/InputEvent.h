#pragma once
// One pointer event for Input::Queue: from a mouse's left button or from a finger. Positions are
// in pixels with the origin at the bottom-left of the screen and y up (a camera's screen space).
#include <cstdint>

#include "platform/core/Math.h"

namespace ew {

enum class PointerSource { Mouse, Touch };

struct InputEvent {
    enum class Kind { PointerDown, PointerMove, PointerUp };

    Kind kind = Kind::PointerMove;
    PointerSource source = PointerSource::Mouse;
    std::int64_t fingerId = 0;  // touch only
    Vec2 position{0, 0};

    static InputEvent Mouse(Kind kind, Vec2 position) { return {kind, PointerSource::Mouse, 0, position}; }
    static InputEvent Finger(Kind kind, std::int64_t fingerId, Vec2 position) {
        return {kind, PointerSource::Touch, fingerId, position};
    }
};

}  // namespace ew
