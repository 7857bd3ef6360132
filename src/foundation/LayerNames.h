#pragma once
// Every layer the game's code looks up by name. The engine's own layers (0 "Default", 2 "Ignore
// Raycast", 5 "UI") have fixed numbers; the project's layers get theirs from assets/project.json.
// The asset-contract test checks that the project settings, scenes and prefabs use no other name.
#include <array>
#include <string_view>

namespace ew::LayerName {

inline constexpr std::string_view Default = "Default";
inline constexpr std::string_view IgnoreRaycast = "Ignore Raycast";
inline constexpr std::string_view UI = "UI";
inline constexpr std::string_view Stage = "Stage";
inline constexpr std::string_view Player = "Player";

inline constexpr std::array kAllLayers = {Default, IgnoreRaycast, UI, Stage, Player};

}  // namespace ew::LayerName
