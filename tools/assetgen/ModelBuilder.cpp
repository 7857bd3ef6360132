/*
 * Collects materials, meshes, nodes and clips into vectors and hands out positions in them as
 * indices. References are checked on entry, so the order of calls matters: materials before the
 * meshes that use them, parents before children, nodes before the clips that animate them. A
 * refused item throws before it is stored.
 */
#include "ModelBuilder.h"

#include <stdexcept>

namespace ew::assetgen {

int ModelBuilder::Material(const std::string& name, Vec4 color, bool blend) {
    for (std::size_t i = 0; i < materials_.size(); ++i) {
        const MaterialDef& m = materials_[i];
        if (m.name != name) continue;
        // Colours are compared exactly, with no tolerance, and a different blend flag is refused
        // as well.
        if (m.color != color || m.blend != blend)
            throw std::invalid_argument("material '" + name +
                                        "' is already in the palette with another colour");
        return static_cast<int>(i);
    }
    materials_.push_back({name, color, blend, false});
    return static_cast<int>(materials_.size() - 1);
}

int ModelBuilder::AddMesh(const std::string& name, const MeshBuilder& geometry) {
    for (const MeshTriangle& t : geometry.triangles())
        if (t.material < 0 || t.material >= static_cast<int>(materials_.size()))
            throw std::invalid_argument("mesh '" + name + "' uses a material that is not in the palette");
    meshes_.push_back({name, geometry});
    return static_cast<int>(meshes_.size() - 1);
}

int ModelBuilder::AddNode(const std::string& name, int parent, Vec3 translation, Quat rotation, Vec3 scale) {
    // Checked before the node is stored, so it cannot be its own parent: with 3 nodes, parent 3 is
    // refused.
    if (parent >= static_cast<int>(nodes_.size()))
        throw std::invalid_argument("node '" + name + "': no such parent");
    nodes_.push_back({name, translation, rotation, scale, -1, {}});
    const int index = static_cast<int>(nodes_.size() - 1);
    // Any negative parent makes a root. The parent is looked up by index after the push, which may
    // have moved the nodes.
    if (parent < 0)
        roots_.push_back(index);
    else
        nodes_[static_cast<std::size_t>(parent)].children.push_back(index);
    return index;
}

void ModelBuilder::AddClip(const ClipBuilder& clip) {
    for (const ChannelDef& c : clip.channels())
        if (FindNode(c.node) < 0)
            throw std::invalid_argument("clip '" + clip.name() + "' animates '" + c.node +
                                        "', which the model lacks");
    clips_.push_back(clip);
}

int ModelBuilder::FindNode(const std::string& name) const {
    for (std::size_t i = 0; i < nodes_.size(); ++i)
        if (nodes_[i].name == name) return static_cast<int>(i);
    return -1;
}

}  // namespace ew::assetgen
