#pragma once
// The components of the closet layer for scene data: the closet screen, the purchase, the coin,
// count-up, potion and attention widgets and the login bonus calendar.
#include "platform/core/ComponentRegistry.h"

namespace ew {

void RegisterClosetComponents(ComponentRegistry& registry);

}  // namespace ew
