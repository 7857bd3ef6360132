/*
 * Gives one shared material to the mesh renderers on the floor object itself, then to those in the
 * hierarchy of each model instance it holds.
 */
#include "classic/FloorMaterial.h"

#include "platform/core/GameObject.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/ModelInstance.h"

namespace ew {

void ApplyFloorMaterial(GameObject& floor, const MaterialPtr& material) {
    for (MeshRenderer* renderer : floor.GetComponents<MeshRenderer>()) renderer->SetSharedMaterial(material);
    for (ModelInstance* model : floor.GetComponents<ModelInstance>()) {
        // A null instance is skipped and not retried, so this call does not reach a model built
        // later.
        if (GameObject* built = model->instance())
            for (MeshRenderer* renderer : built->GetComponentsInChildren<MeshRenderer>(true))
                renderer->SetSharedMaterial(material);
    }
}

}  // namespace ew
