#include "versus/VersusComponents.h"

#include "versus/NetworkManager.h"
#include "versus/VsLobbyManager.h"

namespace ew {

void RegisterVersusComponents(ComponentRegistry& registry) {
    registry.Register<NetworkManager>("NetworkManager");
    registry.Register<VsLobbyManager>("VsLobbyManager");
}

}  // namespace ew
