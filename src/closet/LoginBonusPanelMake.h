#pragma once
// The page of the login bonus calendar on show: each time the calendar window opens it removes the
// cells of an earlier build, builds the 15 cells of the page holding today's bonus day on a grid of
// 5 columns by 3 rows, titles the page with today's day and places the highlight over today's cell.
#include "platform/core/Component.h"
#include "platform/core/ComponentRegistry.h"
#include "platform/core/Object.h"

namespace ew {

class GameObject;
class LoginBonus;
class RectTransform;
class Text;

class LoginBonusPanelMake : public Component {
public:
    // A hidden cell tagged "BonusPanel" with a LoginBonusPanel.
    Handle<GameObject> loginBonusPanel;
    int panelNum = 15;
    Handle<RectTransform> unMaskPanel;
    Handle<Text> top;
    Handle<LoginBonus> loginBonusObj;

    static void DescribeFields(FieldList<LoginBonusPanelMake>& f);

    void OnEnable() override;
};

}  // namespace ew
