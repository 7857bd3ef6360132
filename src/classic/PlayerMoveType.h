#pragma once
// Sits on a stage's spawn marker (tagged "PlayerDummy") and says whether the walker placed there
// walks or stands still.
#include "platform/core/Component.h"
#include "platform/core/ComponentRegistry.h"

namespace ew {

class PlayerMoveType : public Component {
public:
    enum class MoveType { Static = 0, Move = 1 };

    MoveType moveType = MoveType::Move;

    static void DescribeFields(FieldList<PlayerMoveType>& f);
};

}  // namespace ew
