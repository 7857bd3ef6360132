#include "classic/ClassicComponents.h"
#include "foundation/MenuComponents.h"
#include "platform/core/ComponentRegistry.h"

namespace ew {

void RegisterClassicComponents(ComponentRegistry& registry) {
    RegisterMenuComponents(registry);
}

void ResetClassicClassWideFields() {
    ResetMenuClassWideFields();
}

}  // namespace ew
