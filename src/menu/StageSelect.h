#pragma once
// A stage button of a level's stage list: its first child's text shows the stage's one-based
// number; a click hides the list, remembers the number and reopens "Classic" at that stage.
#include <string>

#include "platform/core/ClassWide.h"
#include "platform/core/Component.h"
#include "platform/ui/UiActions.h"

namespace ew {

class StageSelect : public Component, public UiActions<StageSelect> {
public:
    // 0 when no stage was picked from a stage list, else the one-based number of the picked stage.
    static inline ClassWide<int> isSelectStageNo{0};
    // The level whose stage list is shown: "Beginner", "Easy", "Normal", "Hard" or "Expert"; the
    // level buttons write it, the stage list numbers its buttons by it.
    static inline ClassWide<std::string> isLevel;

    void SelectClick();

    static void DescribeUiActions(UiActionList<StageSelect>& a) {
        a.Action("SelectClick", &StageSelect::SelectClick);
    }
};

}  // namespace ew
