/*
 * Resolves the mesh of an object lazily: the setters only record a choice, and mesh() fetches a
 * primitive when the recorded choice differs from the one last fetched.
 */
#include "platform/render/MeshFilter.h"

#include "platform/core/World.h"
#include "platform/render/Renderer.h"

namespace ew {

void MeshFilter::DescribeFields(FieldList<MeshFilter>& f) {
    f.Enum("primitive", &MeshFilter::primitive,
           {{"None", MeshPrimitive::None},
            {"Cube", MeshPrimitive::Cube},
            {"Sphere", MeshPrimitive::Sphere},
            {"Plane", MeshPrimitive::Plane},
            {"Quad", MeshPrimitive::Quad},
            {"Cylinder", MeshPrimitive::Cylinder},
            {"Capsule", MeshPrimitive::Capsule}});
}

// The cast needs both enums in the same order; None takes 0 here, so type 0 becomes 1, Cube.
void MeshFilter::SetPrimitive(PrimitiveType type) {
    primitive = static_cast<MeshPrimitive>(static_cast<int>(type) + 1);
}

// Clearing meshOf_ as well makes a later return to the earlier primitive fetch its mesh again.
void MeshFilter::SetMesh(MeshPtr mesh) {
    mesh_ = std::move(mesh);
    primitive = meshOf_ = MeshPrimitive::None;
}

const MeshPtr& MeshFilter::mesh() {
    if (primitive != MeshPrimitive::None && meshOf_ != primitive) {
        const auto type = static_cast<PrimitiveType>(static_cast<int>(primitive) - 1);
        const Renderer* renderer = world().GetSystem<Renderer>();
        // Without a Renderer system the filter builds a mesh of its own.
        mesh_ = renderer ? renderer->PrimitiveMesh(type) : MeshPtr(CreatePrimitiveMesh(type));
        meshOf_ = primitive;
    }
    return mesh_;
}

}  // namespace ew
