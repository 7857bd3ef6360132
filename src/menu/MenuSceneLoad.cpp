#include "menu/MenuSceneLoad.h"

#include <string>

#include "platform/core/SceneFile.h"
#include "platform/core/World.h"

namespace ew {

// Only DataError is caught and logged; any other exception still reaches the caller.
void LoadMenuScene(World& world, std::string_view name) {
    try {
        world.LoadScene(name);
    } catch (const DataError& error) {
        world.Log(error.what());
    }
}

}  // namespace ew
