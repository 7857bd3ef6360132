/*
 * Ties each menu component type to the name under which scene data asks for it. The strings are
 * therefore part of the data format: changing one breaks the scenes that use it, while a class may
 * be renamed as long as its string stays the same.
 */
#include "menu/MenuComponents.h"
#include "menu/Close.h"
#include "menu/DontDestroy.h"
#include "menu/HomeReturn.h"
#include "menu/QuitQuestion.h"
#include "menu/LifePanel.h"
#include "menu/LockIcon.h"
#include "menu/MenuButton.h"
#include "menu/Option.h"
#include "menu/Pause.h"
#include "menu/StageSelect.h"
#include "menu/StageSelectNoSet.h"
#include "platform/core/ComponentRegistry.h"

namespace ew {

void RegisterMenuComponents(ComponentRegistry& registry) {
    registry.Register<MenuButton>("MenuButton");
    registry.Register<StageSelect>("StageSelect");
    registry.Register<StageSelectNoSet>("StageSelectNoSet");
    registry.Register<Option>("Option");
    registry.Register<Close>("Close");
    registry.Register<DontDestroy>("DontDestroy");
    registry.Register<Pause>("Pause");
    registry.Register<HomeReturn>("HomeReturn");
    registry.Register<QuitQuestion>("QuitQuestion");
    registry.Register<LockIcon>("LockIcon");
    registry.Register<LifePanel>("LifePanel");
}

}  // namespace ew
