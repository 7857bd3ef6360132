#include "foundation/MenuComponents.h"
#include "foundation/SceneData.h"
#include "platform/core/ComponentRegistry.h"

namespace ew {

void RegisterMenuComponents(ComponentRegistry& registry) {
    (void)registry;
}

void ResetMenuClassWideFields() {
    SceneData::Instance().referer.clear();
}

}  // namespace ew
