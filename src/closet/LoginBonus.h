#pragma once
// The daily login bonus on the Classic home screen: each time the home screen shows, LoginCheck opens the
// calendar window if today's bonus is due; its accept button grants the bonus and shows what was
// received (a character day shows the unlock announcement instead). Closing the received window of
// a coin day counts the home coin label up from the old balance. The rules are LoginBonusRules'.
#include "platform/core/Component.h"
#include "platform/core/ComponentRegistry.h"
#include "platform/core/Object.h"
#include "platform/core/Task.h"
#include "platform/ui/UiActions.h"
#include "progression/LoginBonusRules.h"

namespace ew {

class Close;
class CoinCount;
class GameObject;
class LoginBonusPanel;
class Text;
class UiImage;

class LoginBonus : public Component, public UiActions<LoginBonus> {
public:
    Handle<LoginBonusPanel> todayObj;
    Handle<GameObject> loginBonusUI;
    Handle<GameObject> itemGetUI;
    Handle<UiImage> backGround;
    Handle<UiImage> item;
    Handle<Text> itemName;
    Handle<Text> itemNum;
    Handle<Close> closeScripts;
    // The home screen: LoginCheck runs each time it comes into view.
    Handle<GameObject> homeUI;
    // The home screen's coin label, counted up when a coin day's window closes.
    Handle<CoinCount> homeCoin;

    int todayDate = 0;
    int lastDate = 0;
    LoginBonusRules::LOGIN_TYPE judge_type = LoginBonusRules::LOGIN_TYPE::FIRST_USER_LOGIN;
    int loginDay = 0;

    void LoginCheck();
    void LoginBonusGet();

    static void DescribeFields(FieldList<LoginBonus>& f);
    static void DescribeUiActions(UiActionList<LoginBonus>& a) {
        a.Action("LoginCheck", &LoginBonus::LoginCheck).Action("LoginBonusGet", &LoginBonus::LoginBonusGet);
    }

    void Update() override;

private:
    Task BonusGet(LoginBonusRules::Bonus bonus);
    void AnnounceCharacter();

    bool homeShown_ = false;
};

}  // namespace ew
