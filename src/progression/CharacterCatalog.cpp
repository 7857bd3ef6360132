/*
 * Turns the constant tables into records, one per table index, and puts them into the save store
 * at start. Seed takes one of two paths, chosen by the KEY_FIRST_CLASSIC flag: the first start
 * writes both lists whole, a later one only tops up the character list. Both paths build records
 * through CharacterEntry, so a record looks the same whichever path made it.
 */
#include "progression/CharacterCatalog.h"

#include <cstddef>

#include "foundation/SaveConst.h"
#include "foundation/SaveData.h"
#include "progression/AnalyticsSend.h"
#include "progression/CharacterConst.h"
#include "progression/ModeConst.h"
#include "services/AnalyticsConst.h"

namespace ew {

CloakCharacter CharacterCatalog::CharacterEntry(int i) {
    // A negative i wraps to a huge index here, so at() throws instead of reading outside the
    // tables.
    const auto n = static_cast<std::size_t>(i);
    // The tier number is itself an index: character 7 has tier 1, which gives "rare".
    const int reality = CharacterConst::_RealityNo.at(n);
    return CloakCharacter(i, CharacterConst::_CharaName.at(n), reality,
                          CharacterConst::_RealityName.at(static_cast<std::size_t>(reality)), i == 0,
                          CharacterConst::_UnlockType.at(n), CharacterConst::_UnlockPoint.at(n));
}

Mode CharacterCatalog::ModeEntry(int i) {
    const auto n = static_cast<std::size_t>(i);
    return Mode(i, ModeConst::_ModeName.at(n), i == 0, ModeConst::_UnlockType.at(n),
                ModeConst::_UnlockPoint.at(n));
}

std::vector<CloakCharacter> CharacterCatalog::Characters() {
    std::vector<CloakCharacter> list;
    for (std::size_t i = 0; i < CharacterConst::_CharaName.size(); ++i)
        list.push_back(CharacterEntry(static_cast<int>(i)));
    return list;
}

std::vector<Mode> CharacterCatalog::Modes() {
    std::vector<Mode> list;
    for (std::size_t i = 0; i < ModeConst::_ModeName.size(); ++i)
        list.push_back(ModeEntry(static_cast<int>(i)));
    return list;
}

void CharacterCatalog::Seed(World& world) {
    SaveData& save = SaveData::Of(world);
    if (save.GetInt(SaveConst::KEY_FIRST_CLASSIC, 0) == 0) {
        SendAnalyticsEvent(world, AnalyticsConst::KEY_001);
        save.SetInt(SaveConst::KEY_CLOAK, 0);
        save.SetInt(SaveConst::KEY_FIRST_CLASSIC, 1);
        save.SetList(SaveConst::KEY_CHARACTER, Characters());
        save.SetList(SaveConst::KEY_MODE, Modes());
        save.Save();
        return;
    }
    // Stored records are kept untouched, so earned unlocks survive. A stored list of 30 gains only
    // entries 30 to 35.
    auto list = save.GetList(SaveConst::KEY_CHARACTER, std::vector<CloakCharacter>{});
    if (list.size() >= CharacterConst::_CharaName.size()) return;
    // Appended entries are built like first-start ones, so a lost list still gets character 0
    // unlocked: KEY_CLOAK names it and the closet must offer at least one character.
    for (std::size_t i = list.size(); i < CharacterConst::_CharaName.size(); ++i)
        list.push_back(CharacterEntry(static_cast<int>(i)));
    save.SetList(SaveConst::KEY_CHARACTER, list);
    save.Save();
}

}  // namespace ew
