/*
 * Rebuilds the calendar page whenever its object is enabled. Old cells are cleared first, then
 * copies of the template are placed and filled for consecutive days, and the cell of the saved
 * login day is handed to LoginBonus as todayObj, which its accept step depends on.
 */
#include "closet/LoginBonusPanelMake.h"

#include "closet/LoginBonus.h"
#include "closet/LoginBonusPanel.h"
#include "foundation/SaveConst.h"
#include "foundation/SaveData.h"
#include "foundation/Tags.h"
#include "platform/core/GameObject.h"
#include "platform/core/World.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "progression/LoginBonusRules.h"

namespace ew {
namespace {

// Cells and highlight both take their place from here, so the highlight lines up with today's
// cell.
Vec2 CellPosition(int day) {
    const LoginBonusRules::Position p = LoginBonusRules::HighlightPosition(day);
    return {static_cast<float>(p.x), static_cast<float>(p.y)};
}

}  // namespace

void LoginBonusPanelMake::DescribeFields(FieldList<LoginBonusPanelMake>& f) {
    f.Field("loginBonusPanel", &LoginBonusPanelMake::loginBonusPanel)
        .Field("panelNum", &LoginBonusPanelMake::panelNum)
        .Field("unMaskPanel", &LoginBonusPanelMake::unMaskPanel)
        .Field("top", &LoginBonusPanelMake::top)
        .Field("loginBonusObj", &LoginBonusPanelMake::loginBonusObj);
}

void LoginBonusPanelMake::OnEnable() {
    // 1. The cells of an earlier build are children here, hidden with the window; the template stays.
    GameObject* templ = loginBonusPanel.Get();
    for (Transform* child : transform().children()) {
        GameObject& cell = child->gameObject();
        if (&cell != templ && cell.tag == Tag::BonusPanel) world().Destroy(cell);
    }
    // The old cells are already gone at this point, so without a template the page stays empty.
    if (!templ) return;
    // 2.
    const int day = SaveData::Of(world()).GetInt(SaveConst::KEY_TOTAL_LOGIN_DAY, 1);
    if (!LoginBonusRules::BonusOfDay(day)) return;  // past the calendar's last day
    if (Text* t = top.Get()) t->text = LoginBonusRules::DayTitle(day);
    // 3.
    const int start = LoginBonusRules(world()).PageStart();
    // 4.
    LoginBonus* bonus = loginBonusObj.Get();
    // Cleared before building, so an earlier cell can't be accepted if today's is not made this
    // time.
    if (bonus) bonus->todayObj = nullptr;
    for (int i = 0; i < panelNum; ++i) {
        // With a start of 16 and 15 panels, the days run from 16 to 30. The loop ends early at the
        // first day without a bonus, which leaves a shorter last page.
        const int n = start + i;
        if (!LoginBonusRules::BonusOfDay(n)) break;
        GameObject& cell = world().Instantiate(*templ, &transform());
        cell.name = "Day" + std::to_string(n);
        if (auto* rect = cell.GetComponent<RectTransform>()) rect->anchoredPosition = CellPosition(n);
        // The template is hidden, so its copy has to be switched on.
        cell.SetActive(true);
        auto* panel = cell.GetComponent<LoginBonusPanel>();
        if (!panel) continue;
        panel->Fill(n, day);
        if (n == day && bonus) bonus->todayObj = panel;
    }
    // 5. Drawn over the cells.
    if (RectTransform* mask = unMaskPanel.Get()) {
        mask->anchoredPosition = CellPosition(day);
        Transform& t = mask->transform();
        // The last sibling index is one below the child count: 16 among 17 children.
        if (Transform* parent = t.parent()) t.SetSiblingIndex(parent->childCount() - 1);
    }
}

}  // namespace ew
