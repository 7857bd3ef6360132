#include "versus/VersusComponents.h"

#include "versus/NetworkManager.h"
#include "versus/VsLobbyManager.h"
#include "versus/VsPlayer.h"

namespace ew {

void RegisterVersusComponents(ComponentRegistry& registry) {
    registry.Register<NetworkManager>("NetworkManager");
    registry.Register<VsLobbyManager>("VsLobbyManager");
    registry.Register<VsPlayer>("VsPlayer");
}

}  // namespace ew
