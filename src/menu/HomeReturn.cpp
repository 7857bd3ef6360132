/*
 * Drops a live network connection before loading the Classic scene; with no NetClient or no
 * connection, it just loads.
 */
#include "menu/HomeReturn.h"
#include "foundation/SceneNames.h"
#include "menu/MenuSceneLoad.h"
#include "platform/core/World.h"
#include "platform/net/NetClient.h"

namespace ew {

void HomeReturn::Home() {
    if (auto* net = world().GetSystem<NetClient>(); net && net->IsConnected()) net->Disconnect();
    LoadMenuScene(world(), SceneName::Classic);
}

}  // namespace ew
