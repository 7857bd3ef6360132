/*
 * Binds the three rope component types to the string names they go by in the registry that the
 * caller passes in.
 */
#include "platform/rope/RopeComponents.h"

#include "platform/core/ComponentRegistry.h"
#include "platform/rope/Rope.h"
#include "platform/rope/RopeAttachment.h"
#include "platform/rope/RopeLine.h"

namespace ew {

void RegisterRopeComponents(ComponentRegistry& registry) {
    registry.Register<Rope>("Rope");
    registry.Register<RopeAttachment>("RopeAttachment");
    registry.Register<RopeLine>("RopeLine");
}

}  // namespace ew
