#pragma once
// Draws the mesh of its object's MeshFilter with its materials (one per sub-mesh).
#include "platform/render/RenderComponent.h"

namespace ew {

class MeshRenderer : public RenderComponent {
public:
    static void DescribeFields(FieldList<MeshRenderer>& f) { DescribeMaterialFields(f); }
};

}  // namespace ew
