/*
 * Builds the grid once, in Start: each record of the saved list gets a clone of the template cell,
 * a place in the grid, its record and two pictures. The pictures load in sequences of their own,
 * so the loop does not wait for them. With no saved list the fallback is an empty vector and the
 * grid stays empty.
 */
#include "closet/CloakCharctorPanelMake.h"

#include <string>

#include "closet/CloakCharacterPanel.h"
#include "closet/CloakManager.h"
#include "closet/PictureLoad.h"
#include "foundation/SaveConst.h"
#include "foundation/SaveData.h"
#include "platform/core/GameObject.h"
#include "platform/core/World.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/UiImage.h"
#include "progression/CloakCharacter.h"

namespace ew {
void CloakCharctorPanelMake::DescribeFields(FieldList<CloakCharctorPanelMake>& f) {
    f.Field("charctorImg", &CloakCharctorPanelMake::charctorImg)
        .Field("_realityImgReference", &CloakCharctorPanelMake::_realityImgReference)
        .Field("charPanel", &CloakCharctorPanelMake::charPanel)
        .Field("columns", &CloakCharctorPanelMake::columns)
        .Field("firstCell", &CloakCharctorPanelMake::firstCell)
        .Field("cellStep", &CloakCharctorPanelMake::cellStep);
}

void CloakCharctorPanelMake::Start() {
    GameObject* templ = charPanel.Get();
    if (!templ) return;
    const auto list = SaveData::Of(world()).GetList(SaveConst::KEY_CHARACTER, std::vector<CloakCharacter>{});
    // Guards the % and / below: columns of 0 would divide by zero, so a value under 1 counts as
    // one column.
    const int perRow = columns > 0 ? columns : 1;
    int index = 0;
    for (const CloakCharacter& record : list) {
        // 1.
        GameObject& cell = world().Instantiate(*templ, &transform());
        cell.name = "Chara" + std::to_string(record._charNo);
        if (auto* rect = cell.GetComponent<RectTransform>()) {
            // With 6 columns and a step of 150, index 8 gives column 2 and row 1, so the cell lies
            // at firstCell + (300, -150).
            const int col = index % perRow;
            const int row = index / perRow;
            rect->anchoredPosition =
                firstCell + Vec2{static_cast<float>(col) * cellStep.x, -static_cast<float>(row) * cellStep.y};
        }
        // Counted before the skips below, so a cell without a usable button keeps its place and
        // the next cell does not land on it.
        ++index;
        // The template is a hidden cell, so its clone has to be shown.
        cell.SetActive(true);
        if (cell.transform().childCount() == 0) continue;
        GameObject& button = cell.transform().GetChild(0)->gameObject();
        auto* panel = button.GetComponent<CloakCharacterPanel>();
        if (!panel) continue;
        // 2.
        panel->SetRecord(record);
        // 3.
        if (GameObject* portrait = panel->Child(CloakCharacterPanel::kPortraitChild))
            StartSequence(PutPicture(world(), RefKeyAt(charctorImg, record._charNo),
                                     Handle<UiImage>(portrait->GetComponent<UiImage>())));
        // 4.
        if (GameObject* strip = panel->Child(CloakCharacterPanel::kRealityChild)) {
            // Tier 2 gives a strip of 3 * 120 = 360 by 120. The size is set here at once, whether
            // or not the picture has arrived.
            if (auto* rect = strip->GetComponent<RectTransform>())
                rect->sizeDelta = {CloakManager::kRealityUnit * static_cast<float>(record._realityNo + 1),
                                   CloakManager::kRealityUnit};
            StartSequence(PutPicture(world(), RefKeyAt(_realityImgReference, record._realityNo),
                                     Handle<UiImage>(strip->GetComponent<UiImage>())));
        }
    }
}

}  // namespace ew
