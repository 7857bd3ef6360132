/*
 * Registers RankingManager under the name that scene files use for it.
 */
#include "ranking/RankingComponents.h"

#include "ranking/RankingManager.h"

namespace ew {

void RegisterRankingComponents(ComponentRegistry& registry) {
    registry.Register<RankingManager>("RankingManager");
}

}  // namespace ew
