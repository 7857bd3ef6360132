/*
 * Gathers the component types of the Classic mode into one registry, each under the text name that
 * scene data uses. The menu and audio groups come in through their own register functions, the
 * rest are listed here one by one. The names are separate strings from the classes, so renaming a
 * class does not change what the scenes must say.
 */
#include "classic/ClassicComponents.h"

#include "audio/GameAudioComponents.h"
#include "classic/DieAnimation.h"
#include "classic/GameManager.h"
#include "classic/GameOver.h"
#include "classic/Load.h"
#include "classic/LoadingBar.h"
#include "classic/PlayerCharacter.h"
#include "classic/PlayerCharacterList.h"
#include "classic/PlayerManager.h"
#include "classic/PlayerMoveType.h"
#include "classic/TapAnimation.h"
#include "classic/TapManager.h"
#include "classic/Tutorial.h"
#include "classic/TutorialAnimation.h"
#include "classic/fukidasi.h"
#include "menu/MenuComponents.h"
#include "platform/core/ComponentRegistry.h"

namespace ew {

void RegisterClassicComponents(ComponentRegistry& registry) {
    RegisterMenuComponents(registry);
    registry.Register<TapManager>("TapManager");
    registry.Register<TapAnimation>("TapAnimation");
    // Brings in AudioManager and ScreenMusic, which is why neither has an entry of its own in this
    // list.
    RegisterGameAudioComponents(registry);
    registry.Register<PlayerManager>("PlayerManager");
    registry.Register<PlayerCharacter>("PlayerCharacter");
    registry.Register<PlayerCharacterList>("PlayerCharacterList");
    registry.Register<DieAnimation>("DieAnimation");
    registry.Register<PlayerMoveType>("PlayerMoveType");
    registry.Register<Load>("Load");
    registry.Register<LoadingBar>("LoadingBar");
    registry.Register<GameManager>("GameManager");
    registry.Register<GameOver>("GameOver");
    registry.Register<Tutorial>("Tutorial");
    registry.Register<TutorialAnimation>("TutorialAnimation");
    registry.Register<fukidasi>("fukidasi");
}

}  // namespace ew
