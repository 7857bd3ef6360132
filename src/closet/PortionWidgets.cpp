#include "closet/PortionWidgets.h"

#include "foundation/SceneData.h"
#include "platform/core/GameObject.h"
#include "progression/CoinRules.h"

namespace ew {

void PortionButton::DescribeFields(FieldList<PortionButton>& f) {
    f.Field("lockImg", &PortionButton::lockImg);
}

void PortionButton::Start() {
    portionNum = CoinRules(world()).PortionButtonCount(SceneData::Instance().referer);
    if (portionNum > 0)
        if (GameObject* lock = lockImg.Get()) lock->SetActive(false);
}

void RedPortionUI::OnEnable() {
    if (!CoinRules(world()).RedPortionShown()) gameObject().SetActive(false);
}

void BluePortionUI::OnEnable() {
    if (!CoinRules(world()).BluePortionShown()) gameObject().SetActive(false);
}

}  // namespace ew
