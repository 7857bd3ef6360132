#include "menu/HomeReturn.h"
#include "menu/MenuSceneLoad.h"
#include "platform/core/World.h"
#include "platform/net/NetClient.h"

namespace ew {

void HomeReturn::Home() {
    if (auto* net = world().GetSystem<NetClient>(); net && net->IsConnected()) net->Disconnect();
    LoadMenuScene(world(), "Classic");
}

}  // namespace ew
