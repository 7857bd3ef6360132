/*
 * Loads a model asset when the component starts and builds it under the component's own object on
 * completion. Without a catalogue or a model reference it does nothing.
 */
#include "platform/render/ModelInstance.h"

#include "platform/assets/AssetCatalogue.h"
#include "platform/core/World.h"

namespace ew {

void ModelInstance::Start() {
    AssetCatalogue* catalogue = world().GetSystem<AssetCatalogue>();
    if (!catalogue || model.empty()) return;
    request_ = catalogue->LoadAsset<Model>(model.key);
    // The callback holds a handle, not this, because the component may be destroyed before the
    // load completes.
    request_.Completed([self = Handle<ModelInstance>(this)](const AssetRequest<Model>& r) {
        ModelInstance* me = self.Get();
        if (!me) return;
        if (!r.Succeeded()) {
            me->world().Log("ModelInstance on " + me->gameObject().Path() + ": " + r.error());
            return;
        }
        me->instance_ = &r.result()->Instantiate(me->world(), &me->transform());
    });
}

}  // namespace ew
