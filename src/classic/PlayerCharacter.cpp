/*
 * On waking, marks the object it sits on as persistent; playerCharacter is described but not read
 * here.
 */
#include "classic/PlayerCharacter.h"

#include "platform/core/GameObject.h"
#include "platform/core/World.h"

namespace ew {

void PlayerCharacter::DescribeFields(FieldList<PlayerCharacter>& f) {
    f.Field("playerCharacter", &PlayerCharacter::playerCharacter);
}

void PlayerCharacter::Awake() {
    world().DontDestroyOnLoad(gameObject());
}

}  // namespace ew
