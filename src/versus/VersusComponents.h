#pragma once
// The versus mode's components, registered for scene files.
#include "platform/core/ComponentRegistry.h"

namespace ew {

void RegisterVersusComponents(ComponentRegistry& registry);

}  // namespace ew
