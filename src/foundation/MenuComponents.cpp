/*
 * Ties the menu component classes to the names a ComponentRegistry knows them by, and resets the
 * menu values that belong to no single component object.
 */
#include "foundation/MenuComponents.h"
#include "foundation/Close.h"
#include "foundation/DontDestroy.h"
#include "foundation/HomeReturn.h"
#include "foundation/MenuButton.h"
#include "foundation/Option.h"
#include "foundation/Pause.h"
#include "foundation/SceneData.h"
#include "foundation/StageSelect.h"
#include "foundation/StageSelectNoSet.h"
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
}

// The referer lives in the shared SceneData and the StageSelect fields in the class, so destroying
// the components does not clear them; this call does.
void ResetMenuClassWideFields() {
    SceneData::Instance().referer.clear();
    StageSelect::ResetClassWideFields();
}

}  // namespace ew
