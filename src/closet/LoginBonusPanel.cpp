/*
 * Turns a day number into the look of one calendar cell, taking the bonus, texts and picture index
 * from LoginBonusRules and the picture itself from the loader.
 */
#include "closet/LoginBonusPanel.h"

#include "classic/Load.h"
#include "platform/core/GameObject.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiImage.h"

namespace ew {
namespace {

constexpr Color kCharacterTint{1, 0, 1, 1};

}  // namespace

void LoginBonusPanel::DescribeFields(FieldList<LoginBonusPanel>& f) {
    f.Field("dayIndexText", &LoginBonusPanel::dayIndexText)
        .Field("bonusImage", &LoginBonusPanel::bonusImage)
        .Field("bonusContents", &LoginBonusPanel::bonusContents)
        .Field("background", &LoginBonusPanel::background)
        .Field("outline", &LoginBonusPanel::outline);
}

void LoginBonusPanel::Fill(int n, int loginIndex) {
    // 1.
    const auto bonus = LoginBonusRules::BonusOfDay(n);
    // A day outside the calendar leaves the cell exactly as it was.
    if (!bonus) return;
    // 2.
    if (Text* t = dayIndexText.Get()) t->text = LoginBonusRules::DayIndexText(n);
    dayIndex = n;
    bonusType = bonus->type;
    amount = bonus->amount;
    // 3. The pictures come with the loader, loaded at launch.
    if (UiImage* image = bonusImage.Get()) {
        image->preserveAspect = true;
        // The index is checked against the table before use; without a loader or a loaded picture
        // at that place, the cell keeps its present image while its texts are still written.
        const auto index = static_cast<std::size_t>(LoginBonusRules::BonusImagesGet(bonus->type, bonus->amount));
        if (Load* load = Load::Current(); load && index < load->bonusImgs.size() && load->bonusImgs[index])
            image->SetImage(load->bonusImgs[index].shared());
    }
    if (Text* t = bonusContents.Get()) t->text = LoginBonusRules::BonusContents(*bonus);
    // 4.
    if (bonus->type == BonusType::CHARA) {
        // The badge and tint are only ever switched on here, so a cell once filled for a character
        // would keep both if filled again for another day. LoginBonusPanelMake fills each fresh
        // copy once.
        if (transform().childCount() > kBadgeChild) transform().GetChild(kBadgeChild)->SetLocalScale({1, 1, 1});
        if (UiImage* back = background.Get()) back->color = kCharacterTint;
    }
    // 5.
    if (GameObject* o = outline.Get()) o->SetActive(n == loginIndex);
}

}  // namespace ew
