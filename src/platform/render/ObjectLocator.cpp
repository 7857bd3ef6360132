/*
 * Projects an object's position through the main camera and returns either a top-left based pixel
 * or the reason there is none. Only the transform's position counts, not the object's extent or
 * what stands in front of it.
 */
#include "platform/render/ObjectLocator.h"

#include <cstdio>

#include "platform/core/World.h"
#include "platform/render/Camera.h"

namespace ew {

ObjectScreenPoint LocateObjectOnScreen(const World& world, const std::string& path, Vec2 screenSize) {
    const GameObject* object = world.Find(path);
    if (!object) return {std::nullopt, "no active object at '" + path + "'"};
    return LocateObjectOnScreen(world, *object, path, screenSize);
}

ObjectScreenPoint LocateObjectOnScreen(const World& world, const GameObject& object, const std::string& path,
                                       Vec2 screenSize) {
    const Camera* camera = Camera::Main(world);
    if (!camera) return {std::nullopt, "no active camera to see '" + path + "' through"};
    const Vec3 p = camera->Projection(screenSize).WorldToScreenPoint(object.transform().position());
    // Checked before x and y, since a point behind the camera can still project inside the screen.
    if (p.z <= 0) return {std::nullopt, "'" + path + "' is behind the camera"};
    // Flips y: on a screen 600 high, 150 from the bottom becomes 450 from the top.
    const Vec2 topLeft{p.x, screenSize.y - p.y};
    if (topLeft.x < 0 || topLeft.y < 0 || topLeft.x > screenSize.x || topLeft.y > screenSize.y) {
        char where[64];
        std::snprintf(where, sizeof where, "(%.0f, %.0f)", topLeft.x, topLeft.y);
        return {std::nullopt, "'" + path + "' is off the screen, at " + where};
    }
    return {topLeft, {}};
}

}  // namespace ew
