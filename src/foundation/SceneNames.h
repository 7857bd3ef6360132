#pragma once
// Every scene the game opens or asks for by name; each is assets/scenes/<name>.json. The
// asset-contract test checks that the scene files and these names match, and lists the scenes not
// built yet.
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
// The engine's demo scene, opened from the command line (`--scene Demo`).
inline constexpr std::string_view Demo = "Demo";

inline constexpr std::array kAllScenes = {Load,     Classic,   Option,  Cloak, VSLobby,
                                          VSBattle, MultiMode, RandomB, Demo};

}  // namespace ew::SceneName
