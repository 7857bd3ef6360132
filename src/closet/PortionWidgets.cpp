/*
 * Reads potion counts through CoinRules when a widget starts or is enabled; nothing here follows
 * later changes.
 */
#include "closet/PortionWidgets.h"

#include "closet/PortionText.h"
#include "foundation/SceneData.h"
#include "platform/core/GameObject.h"
#include "platform/ui/Text.h"
#include "progression/CoinRules.h"

namespace ew {

void PortionButton::DescribeFields(FieldList<PortionButton>& f) {
    f.Field("portionNum", &PortionButton::portionNum)
        .Field("lockImg", &PortionButton::lockImg)
        .Field("countText", &PortionButton::countText);
}

void PortionButton::Start() {
    portionNum = CoinRules(world()).PortionButtonCount(SceneData::Instance().referer);
    // The lock is only ever hidden here, so it must start out visible. A count of 3 is written as
    // "03".
    if (portionNum > 0)
        if (GameObject* lock = lockImg.Get()) lock->SetActive(false);
    if (Text* text = countText.Get()) text->text = PortionText(portionNum);
}

void RedPortionUI::OnEnable() {
    // This only hides the offer; something else must activate it again before the count is checked
    // anew.
    if (!CoinRules(world()).RedPortionShown()) gameObject().SetActive(false);
}

void BluePortionUI::OnEnable() {
    if (!CoinRules(world()).BluePortionShown()) gameObject().SetActive(false);
}

}  // namespace ew
