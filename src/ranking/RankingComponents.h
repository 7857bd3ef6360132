#pragma once
// The ranking's components, registered for scene files.
#include "platform/core/ComponentRegistry.h"

namespace ew {

void RegisterRankingComponents(ComponentRegistry& registry);

}  // namespace ew
