#include "menu/StageSelectNoSet.h"

#include <array>
#include <cstddef>
#include <string_view>

#include "foundation/ClassicConst.h"
#include "menu/MenuNumber.h"
#include "menu/StageSelect.h"
#include "platform/core/GameObject.h"
#include "platform/ui/Text.h"

namespace ew {

std::optional<int> StageSelectNoSet::FirstNumber(const std::string& level) {
    static constexpr std::array<std::string_view, 5> kLevels{"Beginner", "Easy", "Normal", "Hard", "Expert"};
    for (std::size_t i = 0; i < kLevels.size(); ++i) {
        // Each level starts after the last shown number of the one before.
        if (level == kLevels[i]) return i == 0 ? 1 : ClassicConst::LEVEL_CEPARATE[i - 1] + 1;
    }
    return std::nullopt;
}

void StageSelectNoSet::OnEnable() {
    const std::optional<int> first = FirstNumber(StageSelect::isLevel);
    if (!first) return;
    int number = *first;
    for (Transform* child : transform().children()) {
        // Only the stage buttons count: the list's close button sits beside them.
        if (!child->gameObject().GetComponent<StageSelect>() || child->childCount() == 0) continue;
        if (Text* label = child->GetChild(0)->gameObject().GetComponent<Text>())
            label->text = ThreeDigits(number);
        ++number;
    }
}

}  // namespace ew
