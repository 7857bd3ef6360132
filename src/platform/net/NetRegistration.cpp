/*
 * Puts the view, transform and animator networking components into a registry, each under a string
 * name that matches its class name.
 */
#include "platform/net/NetRegistration.h"

#include "platform/core/ComponentRegistry.h"
#include "platform/net/NetAnimatorView.h"
#include "platform/net/NetTransformView.h"
#include "platform/net/NetworkView.h"

namespace ew {

void RegisterNetComponents(ComponentRegistry& registry) {
    registry.Register<NetworkView>("NetworkView");
    registry.Register<NetTransformView>("NetTransformView");
    registry.Register<NetAnimatorView>("NetAnimatorView");
}

}  // namespace ew
