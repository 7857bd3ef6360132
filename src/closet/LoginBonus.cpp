/*
 * Offers, grants and presents the daily bonus in stages driven by separate events. Update watches
 * for the home screen coming into view and runs LoginCheck, which opens the calendar when a bonus
 * is due. While that window is built, LoginBonusPanelMake sets todayObj to today's cell.
 * LoginBonusGet needs that cell: it lets the rules grant the bonus, then starts the BonusGet
 * sequence, which fills the received window and swaps it in for the calendar. A character day
 * takes the AnnounceCharacter path instead.
 */
#include "closet/LoginBonus.h"

#include <string>
#include <utility>
#include <vector>

#include "audio/AudioManager.h"
#include "classic/CoinCount.h"
#include "classic/Load.h"
#include "closet/LoginBonusPanel.h"
#include "closet/PictureLoad.h"
#include "foundation/SaveConst.h"
#include "foundation/SaveData.h"
#include "foundation/UnlockAnnouncement.h"
#include "menu/Close.h"
#include "platform/core/GameObject.h"
#include "platform/core/ServiceSlot.h"
#include "platform/core/World.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiImage.h"
#include "progression/Unlock.h"
#include "progression/UnlockConst.h"

namespace ew {
namespace {

using BonusType = LoginBonusRules::BonusType;

// A character day has no item name; BonusGet leaves before it would ask for one.
const char* ItemName(BonusType type) {
    switch (type) {
        case BonusType::COIN:
            return "COIN";
        case BonusType::RED_PORTION:
            return "RED PORTION";
        case BonusType::BLUE_PORTION:
            return "BLUE PORTION";
        case BonusType::CHARA:
            break;
    }
    return "";
}

void ShowObject(const Handle<GameObject>& object, bool visible) {
    if (GameObject* o = object.Get()) o->SetActive(visible);
}

}  // namespace

void LoginBonus::DescribeFields(FieldList<LoginBonus>& f) {
    f.Field("loginBonusUI", &LoginBonus::loginBonusUI)
        .Field("itemGetUI", &LoginBonus::itemGetUI)
        .Field("backGround", &LoginBonus::backGround)
        .Field("item", &LoginBonus::item)
        .Field("itemName", &LoginBonus::itemName)
        .Field("itemNum", &LoginBonus::itemNum)
        .Field("closeScripts", &LoginBonus::closeScripts)
        .Field("homeUI", &LoginBonus::homeUI)
        .Field("homeCoin", &LoginBonus::homeCoin);
}

void LoginBonus::Update() {
    // Each time the home screen comes into view, so a day that turned while playing is offered too.
    GameObject* home = homeUI.Get();
    const bool shown = home && home->activeInHierarchy();
    // Acts only on the change from hidden to shown, not on each frame. homeShown_ starts false, so
    // a home screen already in view at the first update is checked too.
    if (shown && !homeShown_) LoginCheck();
    homeShown_ = shown;
}

void LoginBonus::LoginCheck() {
    LoginBonusRules rules(world());
    const bool due = rules.LoginCheck();
    todayDate = rules.todayDate;
    lastDate = rules.lastDate;
    judge_type = rules.judge_type;
    if (due) ShowObject(loginBonusUI, true);
}

void LoginBonus::LoginBonusGet() {
    // The cell was built with the window; without it there is nothing on show to accept.
    if (!todayObj.Get()) return;
    // These rules are a new object, not the one LoginCheck used, so nothing carries over from
    // there except what the world and its save data hold.
    LoginBonusRules rules(world());
    loginDay = SaveData::Of(world()).GetInt(SaveConst::KEY_TOTAL_LOGIN_DAY, 1);
    const auto bonus = rules.LoginBonusGet([this] { AnnounceCharacter(); });
    // With no bonus returned, the calendar closes and no received window follows.
    if (!bonus) {
        ShowObject(loginBonusUI, false);
        return;
    }
    StartSequence(BonusGet(*bonus));
}

void LoginBonus::AnnounceCharacter() {
    // Runs while KEY_TOTAL_LOGIN_DAY still holds today's day, so the day's character is reached.
    ShowObject(loginBonusUI, false);
    // One Unlock check supplies both lists, and characters and modes go out in a single
    // announcement.
    Unlock check(world(), Unlock::LOGIN_BONUS);
    std::vector<int> charNos;
    for (const CloakCharacter& chara : check.UnlockCheck()) charNos.push_back(chara._charNo);
    std::vector<int> modeNos;
    for (const Mode& mode : check.UnlockCheckMode()) modeNos.push_back(mode._modeNo);
    ServiceOf<UnlockAnnouncement>(world()).AnnounceUnlocks(charNos, modeNos, {});
}

Task LoginBonus::BonusGet(LoginBonusRules::Bonus bonus) {
    // 1.
    LoginBonusPanel* cell = todayObj.Get();
    if (Close* close = closeScripts.Get()) close->bonusPanel = cell ? &cell->gameObject() : nullptr;
    // 2. A character day ends with its announcement.
    if (bonus.type == BonusType::CHARA) co_return;
    if (Text* t = itemName.Get()) t->text = ItemName(bonus.type);
    if (bonus.type == BonusType::COIN)
        if (Close* close = closeScripts.Get()) {
            // The balance read here already includes the bonus, so the old one is found by
            // subtraction: with 150 saved and a bonus of 50, the label counts from 100 to 150. The
            // closure captures handles and numbers rather than this object, and looks the handles
            // up again when the window closes.
            const int coins = SaveData::Of(world()).GetInt(SaveConst::KEY_COIN, 0);
            Handle<CoinCount> label = homeCoin;
            Handle<GameObject> shown = close->coinGetUI;
            close->onClosed = [label, shown, coins, amount = bonus.amount] {
                if (GameObject* o = shown.Get()) o->SetActive(true);
                if (CoinCount* count = label.Get()) count->CountMoveDelay(coins - amount, coins);
            };
        }
    // 3.
    if (Load* load = Load::Current()) {
        // Made before the wait, so no temporary lives across it.
        Task background =
            PutPicture(world(), RefKeyAt(load->_loginBonusImgReference, static_cast<int>(bonus.type)), backGround);
        // The calendar stays open during this wait, since the windows are swapped only afterwards.
        co_await std::move(background);
    }
    // 4.
    cell = todayObj.Get();
    // The cell was looked up again because it may have been destroyed during the wait. The item
    // picture is borrowed from the cell, so it matches what the calendar showed.
    if (UiImage* picture = item.Get(); picture && cell && cell->bonusImage.Get())
        picture->SetImage(cell->bonusImage.Get()->image());
    if (Text* t = itemNum.Get()) t->text = "\u00d7 " + std::to_string(bonus.amount);
    ShowObject(loginBonusUI, false);
    ShowObject(itemGetUI, true);
    if (AudioManager* audio = AudioManager::Instance(world()))
        audio->PlaySE(UnlockConst::UNLOCK_SE, UnlockConst::UNLOCK_SE_VOLUME, 0);
}

}  // namespace ew
