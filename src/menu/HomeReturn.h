#pragma once
// The return button of the closet and versus scenes: leaves the networking service if connected
// and goes back to "Classic", which then shows its home menu.
#include "platform/core/Component.h"
#include "platform/ui/UiActions.h"

namespace ew {

class HomeReturn : public Component, public UiActions<HomeReturn> {
public:
    void Home();

    static void DescribeUiActions(UiActionList<HomeReturn>& a) { a.Action("Home", &HomeReturn::Home); }
};

}  // namespace ew
