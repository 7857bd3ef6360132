/*
 * Makes the laser, statues, magnet pieces, door and goal front known to the registry, pairing each
 * class with the name it is registered under. A class added to this group needs its include above
 * and its line in the function below.
 */
#include "stage/SwitchComponents.h"

#include "platform/core/ComponentRegistry.h"
#include "stage/Door.h"
#include "stage/GoalFront.h"
#include "stage/Laser.h"
#include "stage/MagnetForce.h"
#include "stage/Magnetter.h"
#include "stage/Metal.h"
#include "stage/WoodenStatues.h"
#include "stage/WoodenStatuesEye.h"

namespace ew {

void RegisterSwitchComponents(ComponentRegistry& registry) {
    registry.Register<Laser>("Laser");
    registry.Register<WoodenStatues>("WoodenStatues");
    registry.Register<WoodenStatuesEye>("WoodenStatuesEye");
    registry.Register<MagnetForce>("MagnetForce");
    registry.Register<Magnetter>("Magnetter");
    registry.Register<Metal>("Metal");
    registry.Register<Door>("Door");
    registry.Register<GoalFront>("GoalFront");
}

}  // namespace ew
