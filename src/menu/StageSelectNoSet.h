#pragma once
// The stage list panel: each time it is shown it numbers its stage buttons for the level of
// StageSelect::isLevel, from the level's first stage up, one per button in child order.
#include <optional>
#include <string>

#include "platform/core/Component.h"

namespace ew {

class StageSelectNoSet : public Component {
public:
    // The first shown number of a level's list (1, 21, 41, 61, 81); nothing for another name.
    static std::optional<int> FirstNumber(const std::string& level);

    void OnEnable() override;
};

}  // namespace ew
