#pragma once
// A scene-side list of the character prefabs; it has no behaviour of its own.
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/ComponentRegistry.h"

namespace ew {

class PlayerCharacterList : public Component {
public:
    std::vector<AssetRef> player;

    static void DescribeFields(FieldList<PlayerCharacterList>& f);
};

}  // namespace ew
