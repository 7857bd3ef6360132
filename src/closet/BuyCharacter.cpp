/*
 * Keeps a buy button in step with the coin balance and carries out the purchase. Each time the
 * object is shown it reads the saved coins and the price printed in the panel, and sets the
 * button's state, its tint and the shortfall text from them. Buy leaves the decision to CoinRules;
 * on success it counts the coin display down from the balance read at that showing, hides the
 * whole root and marks the character unlocked.
 */
#include "closet/BuyCharacter.h"

#include <charconv>
#include <string>

#include "classic/CoinCount.h"
#include "closet/CloakCharacterPanel.h"
#include "foundation/ClassicConst.h"
#include "foundation/SaveConst.h"
#include "foundation/SaveData.h"
#include "menu/MenuSound.h"
#include "platform/core/GameObject.h"
#include "platform/ui/Button.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiImage.h"
#include "progression/CoinRules.h"

namespace ew {
namespace {

constexpr Color kGrey{0.4f, 0.4f, 0.4f, 1};
constexpr Color kPlain{1, 1, 1, 1};

}  // namespace

void BuyCharacter::DescribeFields(FieldList<BuyCharacter>& f) {
    f.Field("coinText", &BuyCharacter::coinText).Field("shortText", &BuyCharacter::shortText);
}

void BuyCharacter::OnEnable() {
    // 1.
    nowNumber = SaveData::Of(world()).GetInt(SaveConst::KEY_COIN, 0);
    // Reset first because from_chars leaves its output untouched when the text does not start with
    // a number; the price then counts as 0.
    price = 0;
    if (Transform* parent = transform().parent(); parent && parent->childCount() > kPriceChild)
        if (Text* text = parent->GetChild(kPriceChild)->gameObject().GetComponent<Text>()) {
            const std::string& s = text->text;
            std::from_chars(s.data(), s.data() + s.size(), price);
        }
    // 2.
    const bool affordable = CoinRules::CanBuy(nowNumber, price);
    if (auto* button = gameObject().GetComponent<Button>()) button->interactable = affordable;
    if (auto* image = gameObject().GetComponent<UiImage>()) image->color = affordable ? kPlain : kGrey;
    if (Text* t = shortText.Get()) {
        // A price of 100 with 70 coins gives NEED 30 MORE COINS.
        const int missing = price - nowNumber;
        t->text = affordable ? std::string() : "NEED " + std::to_string(missing) + (missing == 1 ? " MORE COIN" : " MORE COINS");
    }
}

void BuyCharacter::Buy() {
    CloakCharacterPanel* panel = charaButton.Get();
    if (!panel) return;
    // The rules check the stored price and balance again, so a stale panel never overspends.
    const std::optional<int> left = CoinRules(world()).Buy(panel->_charNo);
    // An empty result ends here: no sound, no counting, and the panel stays open.
    if (!left) return;
    // 1.
    PlayMenuSE(world(), ClassicConst::TAP_BUTTON_POSITIVE_SE, ClassicConst::TAP_BUTTON_POSITIVE_SE_VOLUME);
    // 2.
    if (CoinCount* count = coinText.Get()) count->CountMoveDelay(nowNumber, *left);
    // 3.-4.
    if (Transform* root = transform().root()) root->gameObject().SetActive(false);
    panel->MarkUnlocked();
}

}  // namespace ew
