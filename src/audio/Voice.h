#pragma once
// The character voice vocabulary: the ten voice sets (each also the asset label of its clips), the
// five kinds of line and the thirteen clip names every set holds.
#include <array>
#include <optional>
#include <string>
#include <string_view>

namespace ew::Voice {

enum class VoiceType { M_01 = 0, M_02, M_03, M_04, M_05, M_06, F_01, F_02, F_03, F_04 };
enum class VoiceInitial { walk = 0, lifting, die, run, clear };
enum class Voices {
    walk_1 = 0, walk_2, lifting_1, lifting_2, die_1, die_2, die_3, run_1, run_2, run_3,
    clear_1, clear_2, clear_3
};

// "M_01" ... "F_04"; "" for a value outside the ten.
std::string_view Name(VoiceType type);
// "walk", "lifting", "die", "run", "clear".
std::string_view Name(VoiceInitial initial);
// "walk_1" ... "clear_3".
std::string_view Name(Voices voice);
std::optional<Voices> VoicesFromName(std::string_view name);

}  // namespace ew::Voice
