#pragma once
// What coins and potions buy: a character of the closet's shop (unlock type 5, its point the
// price), a blue potion that fills the versus lives, and which potion offers may show.
#include <optional>
#include <string>
#include <string_view>

namespace ew {

class World;

class CoinRules {
public:
    static constexpr int SHOP_UNLOCK_TYPE = 5;

    explicit CoinRules(World& world);

    // Whether the buy button can be pressed with nowNumber coins.
    static bool CanBuy(int nowNumber, int price);
    // Buys character charNo for its stored price: marks it unlocked in the saved list, takes the
    // coins, sends the event of the price and writes list and coins in one write. Returns the coins
    // left; nothing, and no change, when the coins do not reach the price or the character is not
    // a locked one on sale, so the balance never goes below 0.
    std::optional<int> Buy(int charNo);
    // The event of a purchase at price; nullptr for a price with none.
    static const std::string* PurchaseEvent(int price);

    // Uses one blue potion: the versus lives become full and the store is written. False, with
    // nothing changed, when none is held.
    bool UseBluePortion();

    // The red and the blue potion offers show only while such potions are held.
    bool RedPortionShown();
    bool BluePortionShown();
    // The count a potion button shows: red coming from "Load" or "Classic", blue otherwise.
    int PortionButtonCount(std::string_view referer);

private:
    World& world_;
};

}  // namespace ew
