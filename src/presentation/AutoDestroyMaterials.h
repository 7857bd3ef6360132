#pragma once
// Frees the own material copies of an object tree's renderers when their objects go. The root one
// (placed in a scene or template, IsRoot true) puts a non-root copy of itself on every object of
// its tree that has a renderer or particle effect, its own included; each drops its renderer's
// copies when its object is destroyed, so tinted copies do not outlive the objects.
#include "platform/core/Component.h"
#include "platform/core/ComponentRegistry.h"

namespace ew {

class AutoDestroyMaterials : public Component {
public:
    bool IsRoot = true;

    static void DescribeFields(FieldList<AutoDestroyMaterials>& f) {
        f.Field("IsRoot", &AutoDestroyMaterials::IsRoot);
    }

    void Start() override;
    void OnDestroy() override;
};

}  // namespace ew
