/*
 * Ties the names used in scene data to the component classes of the closet layer, with one
 * Register call for each class.
 */
#include "closet/ClosetComponents.h"

#include "closet/AttentionAnimations.h"
#include "closet/BuyCharacter.h"
#include "closet/CloakCharacterPanel.h"
#include "closet/CloakCharctorPanelMake.h"
#include "closet/CloakManager.h"
#include "closet/CoinAnimation.h"
#include "closet/CoinAnimation2.h"
#include "closet/CoinMove.h"
#include "closet/CountUp.h"
#include "closet/LoginBonus.h"
#include "closet/LoginBonusPanel.h"
#include "closet/LoginBonusPanelMake.h"
#include "closet/PortionWidgets.h"

namespace ew {

// The string is the contract with the scene data: a class can be renamed while its string stays,
// but a changed string no longer matches data that uses the old one. A new component of this layer
// needs its own line here.
void RegisterClosetComponents(ComponentRegistry& registry) {
    registry.Register<CloakManager>("CloakManager");
    registry.Register<CloakCharctorPanelMake>("CloakCharctorPanelMake");
    registry.Register<CloakCharacterPanel>("CloakCharacterPanel");
    registry.Register<ModeAnimation>("ModeAnimation");
    registry.Register<BuyCharacter>("BuyCharacter");
    registry.Register<CountUp>("CountUp");
    registry.Register<CoinAnimation>("CoinAnimation");
    // Registered apart from its base class, because it describes its fields through its own
    // FieldList type and bends the curve elsewhere.
    registry.Register<CoinAnimation2>("CoinAnimation2");
    registry.Register<CoinMove>("CoinMove");
    registry.Register<CoinChain>("CoinChain");
    registry.Register<PortionButton>("PortionButton");
    registry.Register<RedPortionUI>("RedPortionUI");
    registry.Register<BluePortionUI>("BluePortionUI");
    registry.Register<RewardsPanel>("RewardsPanel");
    registry.Register<RewardMovie>("RewardMovie");
    registry.Register<ItemAnimation>("ItemAnimation");
    registry.Register<PortionAnimation>("PortionAnimation");
    registry.Register<LoginBonus>("LoginBonus");
    registry.Register<LoginBonusPanel>("LoginBonusPanel");
    registry.Register<LoginBonusPanelMake>("LoginBonusPanelMake");
}

}  // namespace ew
