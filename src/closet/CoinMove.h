#pragma once
// Chains flying coins: when this coin is hidden (its flight ended), the next one, coin2, is shown
// and flies in turn.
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

}  // namespace ew
