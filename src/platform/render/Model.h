#pragma once
// A model template: a tree of nodes, each with a name, a local position, rotation and scale, and
// maybe a mesh with its materials. Instantiate builds it as GameObjects (each node a child object
// with a MeshFilter and a MeshRenderer where it has a mesh) under one root named after the model.
// The instances share the model's meshes and materials; tint one through MeshRenderer::material().
#include <string>
#include <vector>

#include "platform/core/Math.h"
#include "platform/render/Material.h"
#include "platform/render/Mesh.h"

namespace ew {

class World;
class GameObject;
class Transform;

struct ModelNode {
    std::string name;
    Vec3 position{0, 0, 0};
    Quat rotation{1, 0, 0, 0};
    Vec3 scale{1, 1, 1};
    int mesh = -1;  // index into Model::meshes, -1 for none
    std::vector<int> children;
};

struct ModelMesh {
    MeshPtr mesh;
    std::vector<MaterialPtr> materials;  // one per sub-mesh
};

class Model {
public:
    std::string name;
    std::vector<ModelNode> nodes;
    std::vector<int> roots;  // nodes at the top of the tree
    std::vector<ModelMesh> meshes;

    GameObject& Instantiate(World& world, Transform* parent = nullptr) const;

private:
    void Build(World& world, int node, Transform& parent, int depth) const;
};

}  // namespace ew
