#pragma once
// The class-wide record of the last scene that recorded itself ("Load", "Classic", "Cloak",
// "VSLobby", "VSBattle"). The Classic controller chooses between the home menu and a stage by it,
// the options screen where to return.
#include <string>

#include "platform/core/ClassWide.h"

namespace ew {

class SceneData {
public:
    static SceneData& Instance();

    static inline ClassWide<std::string> referer;
};

}  // namespace ew
