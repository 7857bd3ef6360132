#pragma once
// The contact sheet of the Classic stages: each stage file drawn as the game shows it at the start
// of play, small, with its number and level below, in a grid.
#include <filesystem>

namespace ew::stagetool {

int SheetCommand(const std::filesystem::path& out);

}  // namespace ew::stagetool
