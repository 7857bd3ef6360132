#pragma once
// Every scene the game opens or asks for by name; each is assets/scenes/<name>.json. The
// asset-contract test checks that the scene files and these names match.
#include <array>
#include <string_view>

namespace ew::SceneName {

inline constexpr std::string_view Load = "Load";
inline constexpr std::string_view Classic = "Classic";
inline constexpr std::string_view Option = "Option";
inline constexpr std::string_view Cloak = "Cloak";
inline constexpr std::string_view VSLobby = "VSLobby";
inline constexpr std::string_view VSBattle = "VSBattle";
inline constexpr std::string_view MultiMode = "MultiMode";
inline constexpr std::string_view RandomB = "RandomB";

inline constexpr std::array kAllScenes = {Load, Classic, Option, Cloak, VSLobby, VSBattle, MultiMode, RandomB};

}  // namespace ew::SceneName
