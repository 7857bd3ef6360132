/*
 * Lets a spawn marker's moveType be written by name, Static or Move.
 */
#include "classic/PlayerMoveType.h"

namespace ew {

void PlayerMoveType::DescribeFields(FieldList<PlayerMoveType>& f) {
    f.Enum("moveType", &PlayerMoveType::moveType, {{"Static", MoveType::Static}, {"Move", MoveType::Move}});
}

}  // namespace ew
