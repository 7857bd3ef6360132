#include "versus/VersusComponents.h"

#include "versus/NetworkManager.h"

namespace ew {

void RegisterVersusComponents(ComponentRegistry& registry) {
    registry.Register<NetworkManager>("NetworkManager");
}

}  // namespace ew
