#pragma once
// The scene loads of the menus. A scene the build does not hold yet (the closet and versus scenes
// come with later work) is reported in the log instead of stopping the game.
#include <string_view>

namespace ew {

class World;

void LoadMenuScene(World& world, std::string_view name);

}  // namespace ew
