#pragma once
// The presentation components: screen effects (the vignette warning, light dimming, sky rotation,
// material clean-up) and the small decorative and housekeeping scripts the scenes attach.
#include "platform/core/ComponentRegistry.h"

namespace ew {

void RegisterPresentationComponents(ComponentRegistry& registry);

}  // namespace ew
