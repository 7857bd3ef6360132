#pragma once
// The sounds of the stage objects, by clip name with their volume factor.
namespace ew::StageConst {

inline constexpr const char* BURN_SE = "SE_Burn";
inline constexpr float BURN_SE_VOLUME = 0.6f;
inline constexpr const char* BREAK_SE = "SE_Break";
inline constexpr float BREAK_SE_VOLUME = 0.8f;
inline constexpr const char* CAGE_OPEN_SE = "SE_CageOpen";
inline constexpr float CAGE_OPEN_SE_VOLUME = 0.7f;

}  // namespace ew::StageConst
