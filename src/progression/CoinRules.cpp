/*
 * Spends coins and potions held in the save store and answers which potion offers apply. No
 * balance is cached here: each call reads the store afresh, so changes made elsewhere are seen at
 * once. The spending methods check first, then change the values, and call Save once at the end,
 * so a refused call leaves the store as it was.
 */
#include "progression/CoinRules.h"

#include <vector>

#include "foundation/SaveConst.h"
#include "foundation/SaveData.h"
#include "foundation/SceneNames.h"
#include "foundation/VsConst.h"
#include "progression/AnalyticsSend.h"
#include "progression/CloakCharacter.h"
#include "services/AnalyticsConst.h"

namespace ew {

CoinRules::CoinRules(World& world) : world_(world) {}

bool CoinRules::CanBuy(int nowNumber, int price) {
    return nowNumber >= price;
}

const std::string* CoinRules::PurchaseEvent(int price) {
    // These cases match the four coin prices in CharacterConst; a new price there needs a case
    // here, or its purchase sends no event.
    switch (price) {
        case 8000:
            return &AnalyticsConst::KEY_025;
        case 23000:
            return &AnalyticsConst::KEY_026;
        case 40000:
            return &AnalyticsConst::KEY_027;
        case 50000:
            return &AnalyticsConst::KEY_028;
        default:
            return nullptr;
    }
}

std::optional<int> CoinRules::Buy(int charNo) {
    SaveData& save = SaveData::Of(world_);
    auto list = save.GetList(SaveConst::KEY_CHARACTER, std::vector<CloakCharacter>{});
    // Points into the local list, so the list must not grow or shrink while it is in use.
    CloakCharacter* chara = nullptr;
    for (CloakCharacter& entry : list)
        if (entry._charNo == charNo) chara = &entry;
    // A negative price is refused because subtracting it would add coins.
    if (!chara || chara->_unlockState || chara->_unlockType != SHOP_UNLOCK_TYPE || chara->_unlockPoint < 0)
        return std::nullopt;
    const int nowNumber = save.GetInt(SaveConst::KEY_COIN, 0);
    const int price = chara->_unlockPoint;
    if (!CanBuy(nowNumber, price)) return std::nullopt;

    chara->_unlockState = true;
    if (const std::string* token = PurchaseEvent(price)) SendAnalyticsEvent(world_, *token);
    // The unlock was made on the local list, so it has to be stored back. With 10000 coins and a
    // price of 8000, 2000 remain.
    save.SetList(SaveConst::KEY_CHARACTER, list);
    save.SetInt(SaveConst::KEY_COIN, nowNumber - price);
    save.Save();
    return nowNumber - price;
}

bool CoinRules::UseBluePortion() {
    SaveData& save = SaveData::Of(world_);
    const int potions = save.GetInt(SaveConst::KEY_BLUE_PORTION, 0);
    if (potions <= 0) return false;
    save.SetInt(SaveConst::KEY_BLUE_PORTION, potions - 1);
    save.SetInt(SaveConst::KEY_VSLIFE, VsConst::VS_MAX_LIFE);
    save.Save();
    return true;
}

bool CoinRules::RedPortionShown() {
    return SaveData::Of(world_).GetInt(SaveConst::KEY_RED_PORTION, 0) > 0;
}

bool CoinRules::BluePortionShown() {
    return SaveData::Of(world_).GetInt(SaveConst::KEY_BLUE_PORTION, 0) > 0;
}

int CoinRules::PortionButtonCount(std::string_view referer) {
    const bool red = referer == SceneName::Load || referer == SceneName::Classic;
    return SaveData::Of(world_).GetInt(red ? SaveConst::KEY_RED_PORTION : SaveConst::KEY_BLUE_PORTION, 0);
}

}  // namespace ew
