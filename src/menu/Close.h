#pragma once
// The close buttons of the login bonus panels: ClosePush closes the whole panel (the root of its
// hierarchy), ClosePush2 only the part it sits in (its parent).
#include "platform/core/Component.h"
#include "platform/core/ComponentRegistry.h"
#include "platform/core/Object.h"
#include "platform/ui/UiActions.h"

namespace ew {

class GameObject;
class Text;

class Close : public Component, public UiActions<Close> {
public:
    Handle<GameObject> coinGetUI;
    Handle<Text> coinText;

    void ClosePush();
    void ClosePush2();

    static void DescribeFields(FieldList<Close>& f);
    static void DescribeUiActions(UiActionList<Close>& a) {
        a.Action("ClosePush", &Close::ClosePush).Action("ClosePush2", &Close::ClosePush2);
    }

private:
    // Closing a coin day of the login bonus counts the balance up by the day's coins. It needs the
    // bonus panel (LoginBonusPanel, with its bonus type and contents text) and the coin counter
    // (CountMoveDelay of CoinCount), which come with the login bonus; until then it does nothing.
    void ShowBonusCoins();
};

}  // namespace ew
