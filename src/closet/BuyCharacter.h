#pragma once
// The buy button of the closet's buy panel (child 2 of the panel; child 1 is the price text). When
// the panel opens it can be pressed only with enough coins, else it is greyed and shortText says how
// many coins are missing, since a greyed button alone does not answer a tap. A purchase counts the
// coin label down after a pause, closes the overlay, turns the grid button into an unlocked one and
// saves list and coins in one write; it does not choose the character.
#include "platform/core/Component.h"
#include "platform/core/ComponentRegistry.h"
#include "platform/core/Object.h"
#include "platform/ui/UiActions.h"

namespace ew {

class CloakCharacterPanel;
class CoinCount;
class Text;

class BuyCharacter : public Component, public UiActions<BuyCharacter> {
public:
    static constexpr std::size_t kPriceChild = 1;
    static constexpr std::size_t kButtonChild = 2;

    Handle<CoinCount> coinText;
    // The grid button of the character on sale; set by the closet as the panel opens.
    Handle<CloakCharacterPanel> charaButton;
    Handle<Text> shortText;
    int nowNumber = 0;
    int price = 0;

    void Buy();

    static void DescribeFields(FieldList<BuyCharacter>& f);
    static void DescribeUiActions(UiActionList<BuyCharacter>& a) { a.Action("Buy", &BuyCharacter::Buy); }

    void OnEnable() override;
};

}  // namespace ew
