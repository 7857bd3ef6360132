/*
 * Awake asks the world to exempt the owning object from scene unloading.
 */
#include "menu/Pause.h"

#include "platform/core/GameObject.h"
#include "platform/core/World.h"

namespace ew {

void Pause::Awake() {
    world().DontDestroyOnLoad(gameObject());
}

}  // namespace ew
