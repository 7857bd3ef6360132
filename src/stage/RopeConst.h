#pragma once
// The sounds and numbers of the ropes, springs and small physics pieces.
namespace ew::RopeConst {

inline constexpr const char* ROPE_CUT_SE = "SE_Break";
inline constexpr float ROPE_CUT_SE_VOLUME = 0.5f;
inline constexpr const char* SPRING_SE = "SE_PopUP";
inline constexpr float SPRING_SE_VOLUME = 0.7f;
// The downward acceleration Gravity adds to normal gravity.
inline constexpr float EXTRA_GRAVITY = 10.0f;

}  // namespace ew::RopeConst
