/*
 * Gives the registry one entry per component type, each under its class name as a string. A type
 * added to this group needs its own Register line and its header here.
 */
#include "stage/ExplosiveComponents.h"

#include "platform/core/ComponentRegistry.h"
#include "stage/Bomb.h"
#include "stage/BombDamage.h"
#include "stage/BombVer2.h"
#include "stage/Cannon.h"
#include "stage/Knife.h"
#include "stage/Rocket.h"

namespace ew {

void RegisterExplosiveComponents(ComponentRegistry& registry) {
    registry.Register<Bomb>("Bomb");
    registry.Register<BombVer2>("BombVer2");
    registry.Register<BombDamage>("BombDamage");
    registry.Register<Rocket>("Rocket");
    registry.Register<Cannon>("Cannon");
    registry.Register<Knife>("Knife");
}

}  // namespace ew
