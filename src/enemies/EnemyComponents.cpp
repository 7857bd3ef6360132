#include "enemies/EnemyComponents.h"

#include "enemies/Arrow.h"
#include "enemies/Arrow2.h"
#include "enemies/EnemyManager.h"
#include "enemies/Weapon.h"
#include "platform/core/ComponentRegistry.h"

namespace ew {

void RegisterEnemyComponents(ComponentRegistry& registry) {
    registry.Register<EnemyManager>("EnemyManager");
    registry.Register<Weapon>("Weapon");
    registry.Register<Arrow>("Arrow");
    registry.Register<Arrow2>("Arrow2");
}

}  // namespace ew
