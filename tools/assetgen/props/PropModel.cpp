/*
 * Builds one prop's model around a named root node, takes the file path from the catalogue key,
 * and hangs further meshes on the root or its children.
 */
#include "PropModel.h"

#include <cctype>

namespace ew::assetgen {

namespace {

std::string FileOf(const std::string& key) {
    std::string file = key;
    for (char& c : file) {
        if (c == '/') break;
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    }
    return file + ".glb";
}

}  // namespace

// FileOf reads the member key, as k has already been moved from, so key must stay declared before
// file in the struct.
PropModel::PropModel(std::string k, const std::string& rootName) : key(std::move(k)), file(FileOf(key)) {
    root = model.AddNode(rootName);
}

int PropModel::Node(const std::string& name, const MeshBuilder& mesh, int parent, Vec3 at, Quat rotation,
                    Vec3 scale) {
    const int n = model.AddNode(name, parent < 0 ? root : parent, at, rotation, scale);
    if (!mesh.empty()) model.node(n).mesh = model.AddMesh(name, mesh);
    return n;
}

void PropModel::RootMesh(const MeshBuilder& mesh) {
    model.node(root).mesh = model.AddMesh(model.node(root).name, mesh);
}

}  // namespace ew::assetgen
