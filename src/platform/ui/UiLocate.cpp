/*
 * Looks an object up by path and returns the centre of its screen rectangle, or the error of the
 * first check that fails.
 */
#include "platform/ui/UiLocate.h"

#include "platform/core/World.h"
#include "platform/ui/UiTree.h"

namespace ew {

UiLocation UiLocate(const World& world, std::string_view path) {
    const std::string name(path);
    const GameObject* object = world.Find(path, true);
    if (!object) return {std::nullopt, "no UI object '" + name + "'"};
    const std::optional<UiRect> rect = ScreenRectOf(*object);
    if (!rect) return {std::nullopt, "no UI object '" + name + "' ('" + name + "' is not under a canvas)"};
    // Tested last, so an inactive object outside a canvas is reported as not under one.
    if (!object->activeInHierarchy()) return {std::nullopt, "'" + name + "' is not active"};
    return {rect->center(), {}};
}

}  // namespace ew
