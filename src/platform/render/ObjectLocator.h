#pragma once
// Where an object appears on a screen: its position projected through the main camera, in pixels
// of a screen of the given size with the origin at the top-left and y down (the scenario runner's
// taps), or why it cannot be tapped.
#include <optional>
#include <string>

#include "platform/core/Math.h"

namespace ew {

class GameObject;
class World;

struct ObjectScreenPoint {
    std::optional<Vec2> point;
    std::string error;
};

// path: as World::Find takes it (a name, or "A/B/C" from a root).
ObjectScreenPoint LocateObjectOnScreen(const World& world, const std::string& path, Vec2 screenSize);
// The same for an object already found; label names it in messages.
ObjectScreenPoint LocateObjectOnScreen(const World& world, const GameObject& object, const std::string& label,
                                       Vec2 screenSize);

}  // namespace ew
