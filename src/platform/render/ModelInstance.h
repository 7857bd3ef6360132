#pragma once
// Places a model asset (kind "gltf") in a scene: when it starts it loads the model and, once the
// load completes (a later frame), builds it as a child of its own object. A failed load is logged.
#include "platform/assets/AssetRequest.h"
#include "platform/core/Component.h"
#include "platform/core/ComponentRegistry.h"
#include "platform/render/Model.h"

namespace ew {

class ModelInstance : public Component {
public:
    AssetRef model;

    static void DescribeFields(FieldList<ModelInstance>& f) { f.Field("model", &ModelInstance::model); }

    void Start() override;
    // The built model's root object once it is there.
    GameObject* instance() const { return instance_.Get(); }

private:
    AssetRequest<Model> request_;  // keeps the model loaded while this component lives
    Handle<GameObject> instance_;
};

}  // namespace ew
