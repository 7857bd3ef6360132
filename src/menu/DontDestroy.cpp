/*
 * Hands its own object to the world's DontDestroyOnLoad as it awakes.
 */
#include "menu/DontDestroy.h"

#include "platform/core/GameObject.h"
#include "platform/core/World.h"

namespace ew {

void DontDestroy::Awake() {
    world().DontDestroyOnLoad(gameObject());
}

}  // namespace ew
