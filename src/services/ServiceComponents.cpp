/*
 * Makes AdManager known to the component registry under the name "AdManager".
 */
#include "services/ServiceComponents.h"

#include "platform/core/ComponentRegistry.h"
#include "services/AdManager.h"

namespace ew {

void RegisterServiceComponents(ComponentRegistry& registry) {
    registry.Register<AdManager>("AdManager");
}

}  // namespace ew
