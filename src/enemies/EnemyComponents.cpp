/*
 * Gives the component registry the enemy classes, each under a string name. The list covers the
 * enemy managers along with the arrow, weapon and witch attack components that work beside them.
 * Nothing is created here.
 */
#include "enemies/EnemyComponents.h"

#include "enemies/Arrow.h"
#include "enemies/Arrow2.h"
#include "enemies/EnemyManager.h"
#include "enemies/EnemyManagerArcher.h"
#include "enemies/EnemyManagerCrow.h"
#include "enemies/EnemyManagerDeathKnight.h"
#include "enemies/EnemyManagerGolem.h"
#include "enemies/EnemyManagerNakedMale.h"
#include "enemies/EnemyManagerPlantMonster.h"
#include "enemies/EnemyManagerSkeletonArcher.h"
#include "enemies/EnemyManagerSlime.h"
#include "enemies/EnemyManagerSlimeRed.h"
#include "enemies/EnemyManagerSpider.h"
#include "enemies/EnemyManagerWarrior.h"
#include "enemies/EnemyManagerWitch.h"
#include "enemies/Weapon.h"
#include "enemies/WitchAttack.h"
#include "platform/core/ComponentRegistry.h"

namespace ew {

// Registration is written out by hand, so a new enemy component needs both its include above and a
// line here. Each name repeats the class name exactly; the string is separate from the type, so
// renaming a class does not change the name it is registered under. EnemyBase has no entry because
// it can't be instantiated.
void RegisterEnemyComponents(ComponentRegistry& registry) {
    registry.Register<EnemyManager>("EnemyManager");
    registry.Register<Weapon>("Weapon");
    registry.Register<Arrow>("Arrow");
    registry.Register<Arrow2>("Arrow2");
    registry.Register<EnemyManagerSlime>("EnemyManagerSlime");
    registry.Register<EnemyManagerSlimeRed>("EnemyManagerSlimeRed");
    registry.Register<EnemyManagerSpider>("EnemyManagerSpider");
    registry.Register<EnemyManagerNakedMale>("EnemyManagerNakedMale");
    registry.Register<EnemyManagerGolem>("EnemyManagerGolem");
    registry.Register<EnemyManagerPlantMonster>("EnemyManagerPlantMonster");
    registry.Register<EnemyManagerArcher>("EnemyManagerArcher");
    registry.Register<EnemyManagerSkeletonArcher>("EnemyManagerSkeletonArcher");
    registry.Register<EnemyManagerWarrior>("EnemyManagerWarrior");
    registry.Register<EnemyManagerWitch>("EnemyManagerWitch");
    registry.Register<WitchAttack>("WitchAttack");
    registry.Register<EnemyManagerCrow>("EnemyManagerCrow");
    registry.Register<EnemyManagerDeathKnight>("EnemyManagerDeathKnight");
}

}  // namespace ew
