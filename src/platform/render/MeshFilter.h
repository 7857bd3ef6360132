#pragma once
// The mesh an object draws with its MeshRenderer: a built-in primitive named in scene data, or any
// mesh given in code (glTF models set theirs).
#include <optional>

#include "platform/core/Component.h"
#include "platform/core/ComponentRegistry.h"
#include "platform/render/Mesh.h"
#include "platform/render/Primitives.h"

namespace ew {

enum class MeshPrimitive { None, Cube, Sphere, Plane, Quad, Cylinder, Capsule };

class MeshFilter : public Component {
public:
    MeshPrimitive primitive = MeshPrimitive::None;

    static void DescribeFields(FieldList<MeshFilter>& f);

    // The mesh given in code, else the primitive's (shared with every other user of it).
    const MeshPtr& mesh();
    // Sets `primitive` to None.
    void SetMesh(MeshPtr mesh);
    void SetPrimitive(PrimitiveType type);

private:
    MeshPtr mesh_;
    MeshPrimitive meshOf_ = MeshPrimitive::None;  // the primitive mesh_ was taken for
};

}  // namespace ew
