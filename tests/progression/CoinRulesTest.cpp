/*
 * Checks buying characters with coins, using blue potions and showing potion offers. Each fixture
 * test starts from a seeded catalogue, since a purchase looks the character up in the stored list
 * and sets its unlock flag there. Buy returns the coins left or nothing when it refuses, and a
 * refusal must leave coins, flags and events as they were.
 */
#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "ProgressionFixture.h"
#include "foundation/SaveConst.h"
#include "progression/CharacterCatalog.h"
#include "progression/CoinRules.h"
#include "services/AnalyticsConst.h"

namespace ew {
namespace {

class CoinRulesTest : public test::ProgressionFixture {
protected:
    void SetUp() override {
        ProgressionFixture::SetUp();
        CharacterCatalog::Seed(*world_);
        // Seeding sends an event of its own. Remembering the log length here lets LaterEvents
        // return just what the test itself caused.
        seedEvents_ = Events().size();
    }
    std::vector<std::string> LaterEvents() const {
        // Both iterators must come from the same vector, so the log is held in a local first.
        auto sent = Events();
        return {sent.begin() + static_cast<std::ptrdiff_t>(seedEvents_), sent.end()};
    }
    bool StoredUnlocked(int charNo) {
        // Uses the number as an index, which holds for the seeded list. With a missing or short
        // list, at() throws and the test fails.
        return OnDisk()
            ->GetList(SaveConst::KEY_CHARACTER, std::vector<CloakCharacter>{})
            .at(static_cast<std::size_t>(charNo))
            ._unlockState;
    }

    std::size_t seedEvents_ = 0;
};

struct BuyCase {
    std::string name;
    int coins;
    int charNo;
    // Empty means refused. A plain number could not say so clearly, because 0 is a valid remainder
    // after paying the exact price.
    std::optional<int> left;
    std::vector<std::string> events;
};
void PrintTo(const BuyCase& c, std::ostream* os) {
    *os << c.name;
}

class CoinBuyTest : public CoinRulesTest, public testing::WithParamInterface<BuyCase> {};

TEST_P(CoinBuyTest, ChargesThePriceOnlyWhenTheCoinsReachIt) {
    const BuyCase& c = GetParam();
    Save().SetInt(SaveConst::KEY_COIN, c.coins);
    // Writes the starting amount to the file, so a refused purchase can be checked there as well.
    Save().Save();

    EXPECT_EQ(CoinRules(*world_).Buy(c.charNo), c.left);

    EXPECT_EQ(OnDisk()->GetInt(SaveConst::KEY_COIN, -1), c.left.value_or(c.coins));
    // Character 0 is unlocked by the seeding, so its flag is true although its purchase is
    // refused.
    EXPECT_EQ(StoredUnlocked(c.charNo), c.left.has_value() || c.charNo == 0);
    EXPECT_EQ(LaterEvents(), c.events);
}

// The remainders give the prices: 100000 - 60000 = 40000 for character 26 and 50001 - 1 = 50000
// for 27. Characters 1 and 0 are refused with plenty of coins, so the balance is not the reason.
INSTANTIATE_TEST_SUITE_P(
    Shop, CoinBuyTest,
    testing::Values(BuyCase{"ExactlyThePrice", 8000, 24, 0, {AnalyticsConst::KEY_025}},
                    BuyCase{"OneCoinShort", 7999, 24, std::nullopt, {}},
                    BuyCase{"Cilla", 23000, 25, 0, {AnalyticsConst::KEY_026}},
                    BuyCase{"WesleyWithChange", 100000, 26, 60000, {AnalyticsConst::KEY_027}},
                    BuyCase{"Martha", 50001, 27, 1, {AnalyticsConst::KEY_028}},
                    BuyCase{"NotOnSale", 100000, 1, std::nullopt, {}},
                    BuyCase{"AlreadyUnlocked", 100000, 0, std::nullopt, {}}),
    [](const testing::TestParamInfo<BuyCase>& param) { return param.param.name; });

TEST_F(CoinRulesTest, ACharacterIsBoughtOnlyOnce) {
    Save().SetInt(SaveConst::KEY_COIN, 20000);
    CoinRules rules(*world_);
    ASSERT_EQ(rules.Buy(24), 12000);
    // The 12000 coins left would still cover the price of 8000, so it is the unlock that stops the
    // second purchase.
    EXPECT_EQ(rules.Buy(24), std::nullopt);
    EXPECT_EQ(Save().GetInt(SaveConst::KEY_COIN, 0), 12000);
}

TEST_F(CoinRulesTest, NoCharacterListOrNumberMeansNoPurchase) {
    Save().SetInt(SaveConst::KEY_COIN, 100000);
    // The seeded list ends at number 35.
    EXPECT_EQ(CoinRules(*world_).Buy(99), std::nullopt);
    Save().Remove(SaveConst::KEY_CHARACTER);
    EXPECT_EQ(CoinRules(*world_).Buy(24), std::nullopt);
    EXPECT_EQ(Save().GetInt(SaveConst::KEY_COIN, 0), 100000);
}

TEST(CoinPriceTest, TheButtonWorksFromThePriceOnAndOnlyShopPricesHaveEvents) {
    EXPECT_TRUE(CoinRules::CanBuy(8000, 8000));
    EXPECT_FALSE(CoinRules::CanBuy(7999, 8000));
    EXPECT_EQ(CoinRules::PurchaseEvent(40000), &AnalyticsConst::KEY_027);
    // The event is looked up by the exact price, so one coin more finds none and gives null.
    EXPECT_EQ(CoinRules::PurchaseEvent(8001), nullptr);
}

TEST_F(CoinRulesTest, ABluePotionFillsTheVersusLives) {
    Save().SetInt(SaveConst::KEY_BLUE_PORTION, 1);
    Save().SetInt(SaveConst::KEY_VSLIFE, 0);
    // One potion sets the lives to the full 5, and both changes reach the file without a save by
    // the test.
    EXPECT_TRUE(CoinRules(*world_).UseBluePortion());
    auto disk = OnDisk();
    EXPECT_EQ(disk->GetInt(SaveConst::KEY_BLUE_PORTION, -1), 0);
    EXPECT_EQ(disk->GetInt(SaveConst::KEY_VSLIFE, -1), 5);
}

TEST_F(CoinRulesTest, WithoutABluePotionNothingChanges) {
    // A negative count is treated like zero, and it is left as it stands, not corrected.
    for (int held : {0, -2}) {
        Save().SetInt(SaveConst::KEY_BLUE_PORTION, held);
        Save().SetInt(SaveConst::KEY_VSLIFE, 1);
        EXPECT_FALSE(CoinRules(*world_).UseBluePortion()) << held;
        EXPECT_EQ(Save().GetInt(SaveConst::KEY_BLUE_PORTION, 0), held);
        EXPECT_EQ(Save().GetInt(SaveConst::KEY_VSLIFE, 0), 1);
    }
}

TEST_F(CoinRulesTest, PotionOffersShowWhilePotionsOfTheirColourAreHeld) {
    // Built before the counts change, so the later answers show that each question reads the
    // current save.
    CoinRules rules(*world_);
    EXPECT_FALSE(rules.RedPortionShown());
    EXPECT_FALSE(rules.BluePortionShown());
    Save().SetInt(SaveConst::KEY_RED_PORTION, 2);
    Save().SetInt(SaveConst::KEY_BLUE_PORTION, 7);
    EXPECT_TRUE(rules.RedPortionShown());
    EXPECT_TRUE(rules.BluePortionShown());
    // The two counts differ to show which colour a scene uses: red for Load and Classic, blue for
    // VSLobby.
    EXPECT_EQ(rules.PortionButtonCount("Load"), 2);
    EXPECT_EQ(rules.PortionButtonCount("Classic"), 2);
    EXPECT_EQ(rules.PortionButtonCount("VSLobby"), 7);
}

}  // namespace
}  // namespace ew
