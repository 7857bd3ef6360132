#pragma once
// The built-in meshes, centred on the origin: a cube of side 1, a sphere of diameter 1, a plane of
// 10 x 10 in XZ facing +Y, a quad of 1 x 1 in XY facing -Z (towards a camera looking along +Z),
// a cylinder and a capsule of height 2 and radius 0.5 along Y.
#include "platform/render/Mesh.h"

namespace ew {

enum class PrimitiveType { Cube, Sphere, Plane, Quad, Cylinder, Capsule };

std::shared_ptr<Mesh> CreatePrimitiveMesh(PrimitiveType type);
const char* PrimitiveName(PrimitiveType type);

}  // namespace ew
