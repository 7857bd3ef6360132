/*
 * Makes the basic stage objects known to the registry, pairing each class with the name it is
 * registered under. The ropes, and the switches and magnets, have registration functions of their
 * own, so a class belongs in just one of these lists. Here every name equals its class name;
 * renaming a class need not change its string.
 */
#include "stage/StageComponents.h"

#include "platform/core/ComponentRegistry.h"
#include "stage/Birdcage.h"
#include "stage/BreakObj.h"
#include "stage/Candle.h"
#include "stage/CandleAll.h"
#include "stage/FireBlockSpread.h"
#include "stage/Fireplace.h"
#include "stage/Floor.h"
#include "stage/Inactive.h"
#include "stage/Interior.h"
#include "stage/NoFireBlockMove.h"
#include "stage/NoFireBlockMovePath.h"

namespace ew {

void RegisterStageComponents(ComponentRegistry& registry) {
    registry.Register<FireBlockSpread>("FireBlockSpread");
    registry.Register<Interior>("Interior");
    registry.Register<Fireplace>("Fireplace");
    registry.Register<Candle>("Candle");
    registry.Register<CandleAll>("CandleAll");
    registry.Register<Birdcage>("Birdcage");
    registry.Register<NoFireBlockMove>("NoFireBlockMove");
    registry.Register<NoFireBlockMovePath>("NoFireBlockMovePath");
    registry.Register<BreakObj>("BreakObj");
    registry.Register<Floor>("Floor");
    registry.Register<Inactive>("Inactive");
}

}  // namespace ew
