#pragma once
// One day cell of the login bonus calendar: its day text, the bonus picture and amount ("SKIN" for a
// character, whose badge, child 1, then shows and whose background turns magenta) and the outline
// that marks today's cell.
#include <string>

#include "platform/core/Component.h"
#include "platform/core/ComponentRegistry.h"
#include "platform/core/Object.h"
#include "progression/LoginBonusRules.h"

namespace ew {

class GameObject;
class Text;
class UiImage;

class LoginBonusPanel : public Component {
public:
    using BonusType = LoginBonusRules::BonusType;
    using BonusImage = LoginBonusRules::BonusImage;
    static constexpr std::size_t kBadgeChild = 1;

    Handle<Text> dayIndexText;
    int dayIndex = 0;
    BonusType bonusType = BonusType::COIN;
    Handle<UiImage> bonusImage;
    Handle<Text> bonusContents;
    Handle<UiImage> background;
    Handle<GameObject> outline;
    int amount = 0;

    // Fills the cell for bonus day n, today's cell when n is loginIndex.
    void Fill(int n, int loginIndex);

    static void DescribeFields(FieldList<LoginBonusPanel>& f);
};

}  // namespace ew
