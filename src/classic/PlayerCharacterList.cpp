/*
 * Exposes the prefab list to scene data under the name "player".
 */
#include "classic/PlayerCharacterList.h"

namespace ew {

void PlayerCharacterList::DescribeFields(FieldList<PlayerCharacterList>& f) {
    f.Field("player", &PlayerCharacterList::player);
}

}  // namespace ew
