#pragma once
// Triangles in memory: positions, normals and texture coordinates per vertex, indices in groups
// (sub-meshes, one material each). Front faces wind counter-clockwise as seen on screen; texture
// coordinates have (0, 0) at the image's top-left, like UiVertex and glTF.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/Math.h"

namespace ew {

struct SubMesh {
    std::uint32_t firstIndex = 0;
    std::uint32_t indexCount = 0;
};

struct Mesh {
    std::string name;
    std::vector<Vec3> positions;
    std::vector<Vec3> normals;  // one per position
    std::vector<Vec2> uvs;      // one per position
    std::vector<std::uint32_t> indices;
    std::vector<SubMesh> subMeshes;  // empty: one covering every index
    // Bumped by whoever changes the data, so a renderer knows to upload it again.
    std::uint64_t revision = 0;
    Vec3 boundsMin{0, 0, 0};
    Vec3 boundsMax{0, 0, 0};

    void RecalculateBounds();
    Vec3 BoundsCenter() const { return (boundsMin + boundsMax) * 0.5f; }
    std::size_t SubMeshCount() const { return subMeshes.empty() ? 1 : subMeshes.size(); }
    SubMesh GetSubMesh(std::size_t i) const {
        return subMeshes.empty() ? SubMesh{0, static_cast<std::uint32_t>(indices.size())} : subMeshes.at(i);
    }
};

using MeshPtr = std::shared_ptr<const Mesh>;

}  // namespace ew
