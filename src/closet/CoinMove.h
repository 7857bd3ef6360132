#pragma once
// Chains flying coins: when this coin is hidden (its flight ended), the next one, coin2, is shown
// and flies in turn. CoinChain, on the panel that holds the coins, shows the first coin of the chain
// each time the panel is shown, so every showing sends the coins off again.
#include "platform/core/Component.h"
#include "platform/core/ComponentRegistry.h"
#include "platform/core/Object.h"

namespace ew {

class GameObject;

class CoinMove : public Component {
public:
    Handle<GameObject> coin2;

    static void DescribeFields(FieldList<CoinMove>& f);

    void OnDisable() override;
};

class CoinChain : public Component {
public:
    Handle<GameObject> first;

    static void DescribeFields(FieldList<CoinChain>& f);

    void OnEnable() override;
};

}  // namespace ew
