/*
 * Pairs component classes with the names they are registered under: first the rope facility's own,
 * through its own function, then the stage pieces. A class added to this group needs its include
 * and its line here.
 */
#include "stage/RopeStageComponents.h"

#include "platform/core/ComponentRegistry.h"
#include "platform/rope/RopeComponents.h"
#include "stage/BodySleep.h"
#include "stage/Gravity.h"
#include "stage/RopeCut.h"
#include "stage/RopeLink.h"
#include "stage/Spring.h"
#include "stage/Stopper.h"

namespace ew {

void RegisterRopeStageComponents(ComponentRegistry& registry) {
    RegisterRopeComponents(registry);
    registry.Register<RopeCut>("RopeCut");
    registry.Register<RopeLink>("RopeLink");
    registry.Register<Spring>("Spring");
    registry.Register<Gravity>("Gravity");
    registry.Register<Stopper>("Stopper");
    registry.Register<BodySleep>("BodySleep");
}

}  // namespace ew
