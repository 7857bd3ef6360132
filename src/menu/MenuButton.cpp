#include "menu/MenuButton.h"

#include "menu/MenuNumber.h"
#include "foundation/SaveConst.h"
#include "foundation/SaveData.h"
#include "platform/core/ComponentRegistry.h"
#include "platform/core/GameObject.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Text.h"

namespace ew {

void MenuButton::DescribeFields(FieldList<MenuButton>& f) {
    f.Field("sceneSeparate", &MenuButton::sceneSeparate)
        .Field("lockImg", &MenuButton::lockImg)
        .Field("nowNum", &MenuButton::nowNum)
        .Field("endNum", &MenuButton::endNum)
        .Field("info1", &MenuButton::info1)
        .Field("info2", &MenuButton::info2)
        .Field("progressBar", &MenuButton::progressBar);
}

void MenuButton::Start() {
    const int reached = SaveData::Of(world()).GetInt(SaveConst::KEY_REACH_STAGE, 0);
    if (reached >= sceneSeparate) {
        if (GameObject* lock = lockImg.Get()) lock->SetActive(false);
        return;
    }
    if (Text* t = info1.Get()) t->text = "LV";
    if (Text* t = info2.Get()) t->text = "CLEAR";
    if (Text* t = nowNum.Get()) t->text = ThreeDigits(reached);
    if (Text* t = endNum.Get()) t->text = ThreeDigits(sceneSeparate);
    // reached < sceneSeparate here, so sceneSeparate is positive whenever reached is not negative.
    if (Slider* bar = progressBar.Get(); bar && sceneSeparate > 0)
        bar->SetNormalizedValue(static_cast<float>(reached) / static_cast<float>(sceneSeparate));
}

}  // namespace ew
