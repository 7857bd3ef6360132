#pragma once
// A stage button of a level's stage list: its first child's text shows the stage's one-based
// number; a click hides the list, remembers the number and reopens "Classic" at that stage.
#include "platform/core/Component.h"
#include "platform/ui/UiActions.h"

namespace ew {

class StageSelect : public Component, public UiActions<StageSelect> {
public:
    // 0 when no stage was picked from a stage list, else the one-based number of the picked stage.
    static inline int isSelectStageNo = 0;
    static void ResetClassWideFields() { isSelectStageNo = 0; }

    void SelectClick();

    static void DescribeUiActions(UiActionList<StageSelect>& a) {
        a.Action("SelectClick", &StageSelect::SelectClick);
    }
};

}  // namespace ew
