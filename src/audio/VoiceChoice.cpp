/*
 * Filters the clip names by the kind's word, then draws one of those left.
 */
#include "audio/VoiceChoice.h"

#include <string_view>
#include <vector>

#include "platform/device/RandomSource.h"

namespace ew {

std::optional<std::string> PickVoice(const VoiceClipMap& voices, Voice::VoiceInitial initial,
                                     RandomSource& random) {
    const std::string_view word = Voice::Name(initial);
    // An empty word is contained in every string, so an out-of-range kind would otherwise match
    // all the clips.
    if (word.empty()) return std::nullopt;
    std::vector<const std::string*> kept;
    for (const auto& [name, clip] : voices)
        if (name.find(word) != std::string::npos) kept.push_back(&name);
    if (kept.empty()) return std::nullopt;
    // The check above keeps the range from being empty; three kept names draw index 0, 1 or 2.
    return *kept[static_cast<std::size_t>(random.Range(0, static_cast<int>(kept.size())))];
}

}  // namespace ew
