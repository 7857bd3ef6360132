#pragma once
// Where a UI object is for a scripted click: the centre of its rectangle in window pixels (origin
// top-left), or why there is none.
#include <optional>
#include <string>
#include <string_view>

#include "platform/core/Math.h"

namespace ew {

class World;

struct UiLocation {
    std::optional<Vec2> point;
    std::string error;  // "no UI object 'X'", "'X' is not active"; empty with a point
};

// path: as World::Find takes it ("Canvas/Menu/Start", or a plain name).
UiLocation UiLocate(const World& world, std::string_view path);

}  // namespace ew
