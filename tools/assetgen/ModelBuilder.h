#pragma once
// A model as it goes into a glTF file: a palette of materials, meshes, a tree of named nodes with
// translation, rotation and scale, and node animations (ClipBuilder). Coordinates are glTF's (see
// MeshBuilder). WriteGlb (GltfWriter.h) turns it into bytes.
//
//   ModelBuilder model;
//   const int red = model.Material("Red", {0.9f, 0.2f, 0.2f, 1});
//   MeshBuilder body;
//   body.SetMaterial(red).BevelBox({0, 0.5f, 0}, {1, 1, 1}, 0.1f);
//   const int root = model.AddNode("Body");
//   model.node(root).mesh = model.AddMesh("Body", body);
#include <string>
#include <vector>

#include "AnimationBuilder.h"
#include "MeshBuilder.h"

namespace ew::assetgen {

struct MaterialDef {
    std::string name;
    Vec4 color{1, 1, 1, 1};  // linear base colour and alpha
    bool blend = false;      // alpha-blended (glTF alphaMode BLEND)
    bool doubleSided = false;
};

struct NodeDef {
    std::string name;
    Vec3 translation{0, 0, 0};
    Quat rotation{1, 0, 0, 0};
    Vec3 scale{1, 1, 1};
    int mesh = -1;
    std::vector<int> children;
};

struct MeshDef {
    std::string name;
    MeshBuilder geometry;
};

class ModelBuilder {
public:
    // A palette entry: the same name and colour give the same index; a name reused with another
    // colour throws std::invalid_argument.
    int Material(const std::string& name, Vec4 color, bool blend = false);
    int AddMesh(const std::string& name, const MeshBuilder& geometry);
    // A node under `parent` (-1: a root of the scene), placed by translation, rotation and scale.
    int AddNode(const std::string& name, int parent = -1, Vec3 translation = {0, 0, 0},
                Quat rotation = {1, 0, 0, 0}, Vec3 scale = {1, 1, 1});
    // Adds a clip; its channels must name nodes of this model (std::invalid_argument otherwise).
    void AddClip(const ClipBuilder& clip);

    NodeDef& node(int index) { return nodes_.at(static_cast<std::size_t>(index)); }
    const std::vector<MaterialDef>& materials() const { return materials_; }
    const std::vector<MeshDef>& meshes() const { return meshes_; }
    const std::vector<NodeDef>& nodes() const { return nodes_; }
    const std::vector<int>& roots() const { return roots_; }
    const std::vector<ClipBuilder>& clips() const { return clips_; }
    // The node of that name, -1 if none.
    int FindNode(const std::string& name) const;

private:
    std::vector<MaterialDef> materials_;
    std::vector<MeshDef> meshes_;
    std::vector<NodeDef> nodes_;
    std::vector<int> roots_;
    std::vector<ClipBuilder> clips_;
};

}  // namespace ew::assetgen
