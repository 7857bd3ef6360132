#include "presentation/AutoDestroyMaterials.h"

#include "platform/core/GameObject.h"
#include "platform/render/RenderComponent.h"

namespace ew {

void AutoDestroyMaterials::Start() {
    if (!IsRoot) return;
    // Particle effects are renderers here, so one walk over the renderers finds both.
    for (RenderComponent* renderer : gameObject().GetComponentsInChildren<RenderComponent>(true)) {
        GameObject& object = renderer->gameObject();
        if (&object == &gameObject() || object.GetComponent<AutoDestroyMaterials>()) continue;
        object.AddComponent<AutoDestroyMaterials>().IsRoot = false;
    }
}

void AutoDestroyMaterials::OnDestroy() {
    for (RenderComponent* renderer : gameObject().GetComponents<RenderComponent>())
        renderer->DestroyMaterialCopies();
}

}  // namespace ew
