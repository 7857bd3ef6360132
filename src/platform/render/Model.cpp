/*
 * Turns a model template into a tree of GameObjects, recursing from each root node through its
 * child indices. The template itself stays unchanged, so it can be instantiated repeatedly.
 */
#include "platform/render/Model.h"

#include <stdexcept>

#include "platform/core/World.h"
#include "platform/render/MeshFilter.h"
#include "platform/render/MeshRenderer.h"

namespace ew {

namespace {
constexpr int kMaxDepth = 256;  // a guard against node cycles in a malformed model
}

GameObject& Model::Instantiate(World& world, Transform* parent) const {
    GameObject& root = world.CreateGameObject(name.empty() ? "Model" : name, parent);
    for (int node : roots) Build(world, node, root.transform(), 0);
    return root;
}

void Model::Build(World& world, int index, Transform& parent, int depth) const {
    // Roots start at depth 0, so depth 256 still builds and 257 throws; a cycle therefore ends in
    // an exception, not a stack overflow.
    if (index < 0 || index >= static_cast<int>(nodes.size()) || depth > kMaxDepth)
        throw std::out_of_range("model '" + name + "': bad node index or a cycle in its tree");
    const ModelNode& n = nodes[static_cast<std::size_t>(index)];
    GameObject& go =
        world.CreateGameObject(n.name.empty() ? "Node" + std::to_string(index) : n.name, &parent);
    go.transform().SetLocalPosition(n.position);
    go.transform().SetLocalRotation(n.rotation);
    go.transform().SetLocalScale(n.scale);
    // A mesh index of -1 or out of range leaves a plain node, which still places its children.
    if (n.mesh >= 0 && n.mesh < static_cast<int>(meshes.size())) {
        const ModelMesh& m = meshes[static_cast<std::size_t>(n.mesh)];
        go.AddComponent<MeshFilter>().SetMesh(m.mesh);
        go.AddComponent<MeshRenderer>().SetSharedMaterials(m.materials);
    }
    for (int child : n.children) Build(world, child, go.transform(), depth + 1);
}

}  // namespace ew
