/*
 * Turns the voice enums into text by using the enum value as a table index, and turns a clip name
 * back into its enum by searching the same table. Each table must therefore keep the order of its
 * enumerators in the header: a new enumerator needs its name at the same position.
 */
#include "audio/Voice.h"

namespace ew::Voice {
namespace {

constexpr std::array<std::string_view, 10> kTypeNames{"M_01", "M_02", "M_03", "M_04", "M_05",
                                                      "M_06", "F_01", "F_02", "F_03", "F_04"};
constexpr std::array<std::string_view, 5> kInitialNames{"walk", "lifting", "die", "run", "clear"};
constexpr std::array<std::string_view, 13> kVoiceNames{"walk_1", "walk_2",  "lifting_1", "lifting_2", "die_1",
                                                       "die_2",  "die_3",   "run_1",     "run_2",     "run_3",
                                                       "clear_1", "clear_2", "clear_3"};

template <class E, std::size_t N>
std::string_view NameIn(const std::array<std::string_view, N>& names, E value) {
    // A negative value becomes a huge index in this cast, so the one upper bound rejects it as
    // well.
    const auto i = static_cast<std::size_t>(value);
    return i < N ? names[i] : std::string_view();
}

}  // namespace

std::string_view Name(VoiceType type) { return NameIn(kTypeNames, type); }
std::string_view Name(VoiceInitial initial) { return NameIn(kInitialNames, initial); }
std::string_view Name(Voices voice) { return NameIn(kVoiceNames, voice); }

// Only a whole, case-exact name matches: "walk_2" is at index 1 and gives Voices::walk_2, while
// "walk" gives nullopt.
std::optional<Voices> VoicesFromName(std::string_view name) {
    for (std::size_t i = 0; i < kVoiceNames.size(); ++i)
        if (kVoiceNames[i] == name) return static_cast<Voices>(i);
    return std::nullopt;
}

}  // namespace ew::Voice
