/*
 * Ties each versus component type to the name under which scene files ask for it. The strings are
 * therefore part of the scene format: changing one leaves scenes with the old name without a
 * matching registration.
 */
#include "versus/VersusComponents.h"

#include "versus/NetworkManager.h"
#include "versus/VSstand.h"
#include "versus/VsBattleManager.h"
#include "versus/VsCamera.h"
#include "versus/VsCountTimer.h"
#include "versus/VsLobbyManager.h"
#include "versus/VsPlayer.h"
#include "versus/VsTimer.h"

namespace ew {

void RegisterVersusComponents(ComponentRegistry& registry) {
    registry.Register<NetworkManager>("NetworkManager");
    registry.Register<VsLobbyManager>("VsLobbyManager");
    registry.Register<VsPlayer>("VsPlayer");
    registry.Register<VsBattleManager>("VsBattleManager");
    registry.Register<VSstand>("VSstand");
    registry.Register<VsCamera>("VsCamera");
    registry.Register<VsCountTimer>("VsCountTimer");
    registry.Register<VsTimer>("VsTimer");
}

}  // namespace ew
