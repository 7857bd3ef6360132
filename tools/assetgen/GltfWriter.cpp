/*
 * Turns a model into the bytes of a .glb file. WriteGlb builds the JSON document piece by piece,
 * while MeshJson and ClipJson also push their floats through one shared GlbBuilder, which collects
 * the binary data and hands back accessor indices for the JSON to refer to. The accessor tables
 * and the buffer size can therefore go into the document only after every mesh and clip has been
 * converted. The finished text and binary data are then framed as chunks behind the file header.
 */
#include "GltfWriter.h"

#include <cmath>
#include <cstring>
#include <map>
#include <nlohmann/json.hpp>
#include <string>

namespace ew::assetgen {

namespace {

using Json = nlohmann::ordered_json;

constexpr int kFloat = 5126;
constexpr int kArrayBuffer = 34962;

// Rounds to the nearest multiple of step, in double so that the decimals stay short in the JSON.
// With step 1e-5, 0.123456 becomes 12345.6 steps, then 12346, so 0.12346; -0.000001 rounds to -0,
// which compares equal to 0 and is returned as plain 0.
double Round(float v, double step) {
    const double r = std::round(static_cast<double>(v) / step) * step;
    return r == 0 ? 0.0 : r;  // no "-0" in the file
}

class GlbBuilder {
public:
    // Appends floats as one buffer view and one accessor; returns the accessor's index.
    int Accessor(const std::vector<float>& values, int components, const char* type, bool bounds,
                 int target = 0) {
        while (bin_.size() % 4) bin_.push_back(0);
        // The offset is taken after the padding, since glTF wants float data to start at a
        // multiple of 4 bytes.
        const std::size_t offset = bin_.size();
        bin_.resize(offset + values.size() * sizeof(float));
        std::memcpy(bin_.data() + offset, values.data(), values.size() * sizeof(float));
        Json view = {{"buffer", 0}, {"byteOffset", offset}, {"byteLength", values.size() * sizeof(float)}};
        // Only vertex data names a target; animation data leaves it at 0 and the member out.
        if (target) view["target"] = target;
        views_.push_back(view);
        // An accessor counts whole elements, not floats: 18 floats with 3 components are 6
        // elements.
        const std::size_t count = values.size() / static_cast<std::size_t>(components);
        Json a = {
            {"bufferView", views_.size() - 1}, {"componentType", kFloat}, {"count", count}, {"type", type}};
        // glTF demands min and max for vertex positions and for the key times of an animation; for
        // the other accessors they are optional and left out.
        if (bounds && count > 0) {
            Json lo = Json::array(), hi = Json::array();
            for (int c = 0; c < components; ++c) {
                // Starts from the first element's component c, which exists because count is above
                // 0.
                float mn = values[static_cast<std::size_t>(c)], mx = mn;
                for (std::size_t i = 0; i < count; ++i) {
                    const float v =
                        values[i * static_cast<std::size_t>(components) + static_cast<std::size_t>(c)];
                    mn = std::min(mn, v);
                    mx = std::max(mx, v);
                }
                lo.push_back(Round(mn, 1e-5));
                hi.push_back(Round(mx, 1e-5));
            }
            a["min"] = lo;
            a["max"] = hi;
        }
        accessors_.push_back(a);
        return static_cast<int>(accessors_.size() - 1);
    }

    Json& views() { return views_; }
    Json& accessors() { return accessors_; }
    std::vector<std::uint8_t>& bin() { return bin_; }

private:
    Json views_ = Json::array();
    Json accessors_ = Json::array();
    std::vector<std::uint8_t> bin_;
};

float Q(float v, double step) {
    return static_cast<float>(Round(v, step));
}

Json Numbers(std::initializer_list<float> values) {
    Json a = Json::array();
    for (float v : values) a.push_back(Round(v, 1e-5));
    return a;
}

Json MeshJson(const MeshDef& mesh, GlbBuilder& glb) {
    // Triangles grouped by material, in palette order, so the primitives come out the same each run.
    std::map<int, std::vector<const MeshTriangle*>> byMaterial;
    for (const MeshTriangle& t : mesh.geometry.triangles()) byMaterial[t.material].push_back(&t);
    Json primitives = Json::array();
    for (const auto& [material, triangles] : byMaterial) {
        // Every triangle writes its own three corners, each with the face normal, because sharing
        // corners would need one normal for several faces. Two triangles give 6 vertices, so 18
        // floats in each list.
        std::vector<float> positions, normals;
        for (const MeshTriangle* t : triangles) {
            const Vec3 n = t->Normal();
            for (const Vec3& p : {t->a, t->b, t->c}) {
                for (int c = 0; c < 3; ++c) positions.push_back(Q(p[c], 1e-5));
                for (int c = 0; c < 3; ++c) normals.push_back(Q(n[c], 1e-5));
            }
        }
        const int pos = glb.Accessor(positions, 3, "VEC3", true, kArrayBuffer);
        const int nor = glb.Accessor(normals, 3, "VEC3", false, kArrayBuffer);
        primitives.push_back({{"attributes", {{"POSITION", pos}, {"NORMAL", nor}}}, {"material", material}});
    }
    return {{"name", mesh.name}, {"primitives", primitives}};
}

Json NodeJson(const NodeDef& n) {
    Json j = {{"name", n.name}};
    // A negative index marks a node without a mesh, such as a pure joint or group.
    if (n.mesh >= 0) j["mesh"] = n.mesh;
    if (!n.children.empty()) j["children"] = n.children;
    // Translation, rotation and scale are written only where they differ from the glTF defaults,
    // so a reader fills in the same values.
    if (n.translation != Vec3(0))
        j["translation"] = Numbers({n.translation.x, n.translation.y, n.translation.z});
    const Quat r = glm::normalize(n.rotation);
    // Quat takes w first, so this is the identity, while glTF stores x, y, z, w.
    if (r != Quat(1, 0, 0, 0)) j["rotation"] = Numbers({r.x, r.y, r.z, r.w});
    if (n.scale != Vec3(1)) j["scale"] = Numbers({n.scale.x, n.scale.y, n.scale.z});
    return j;
}

Json ClipJson(const ModelBuilder& model, const ClipBuilder& clip, GlbBuilder& glb) {
    Json samplers = Json::array(), channels = Json::array();
    for (const ChannelDef& c : clip.channels()) {
        std::vector<float> times, values;
        for (float t : c.times) times.push_back(Q(t, 1e-4));
        // Rotations use all four components; the others drop the unused w of the stored Vec4, as
        // glTF expects VEC3 there.
        const int width = c.path == ChannelPath::Rotation ? 4 : 3;
        for (const Vec4& v : c.values)
            for (int k = 0; k < width; ++k) values.push_back(Q(v[k], 1e-5));
        const int input = glb.Accessor(times, 1, "SCALAR", true);
        const int output = glb.Accessor(values, width, width == 4 ? "VEC4" : "VEC3", false);
        samplers.push_back({{"input", input},
                            {"output", output},
                            {"interpolation", c.interpolation == Interpolation::Step ? "STEP" : "LINEAR"}});
        const char* path = c.path == ChannelPath::Translation ? "translation"
                           : c.path == ChannelPath::Rotation  ? "rotation"
                                                              : "scale";
        // Each channel has a sampler of its own, the one just pushed, hence size() - 1. Channels
        // name their node by string, while the file needs its index.
        channels.push_back({{"sampler", samplers.size() - 1},
                            {"target", {{"node", model.FindNode(c.node)}, {"path", path}}}});
    }
    return {{"name", clip.name()}, {"samplers", samplers}, {"channels", channels}};
}

// Least significant byte first, as the format requires: 0x46546C67 comes out as 67 6C 54 46, the
// letters "glTF".
void Put32(std::vector<std::uint8_t>& out, std::uint32_t v) {
    for (int i = 0; i < 4; ++i) out.push_back(static_cast<std::uint8_t>(v >> (8 * i)));
}

}  // namespace

std::vector<std::uint8_t> WriteGlb(const ModelBuilder& model) {
    GlbBuilder glb;
    // The ordered JSON type keeps members in the order they are set here, so the order of these
    // statements is part of the output.
    Json doc = {{"asset", {{"version", "2.0"}, {"generator", "emberwalk assetgen"}}}, {"scene", 0}};
    doc["scenes"] = Json::array({{{"nodes", model.roots()}}});
    Json nodes = Json::array();
    for (const NodeDef& n : model.nodes()) nodes.push_back(NodeJson(n));
    doc["nodes"] = nodes;
    Json materials = Json::array();
    for (const MaterialDef& m : model.materials()) {
        Json j = {{"name", m.name},
                  {"pbrMetallicRoughness",
                   {{"baseColorFactor", Numbers({m.color.r, m.color.g, m.color.b, m.color.a})},
                    {"metallicFactor", 0},
                    {"roughnessFactor", 1}}}};
        if (m.blend) j["alphaMode"] = "BLEND";
        if (m.doubleSided) j["doubleSided"] = true;
        materials.push_back(j);
    }
    // glTF does not allow empty top-level arrays, so materials, meshes and animations are left out
    // when there are none.
    if (!materials.empty()) doc["materials"] = materials;
    Json meshes = Json::array();
    for (const MeshDef& m : model.meshes()) meshes.push_back(MeshJson(m, glb));
    if (!meshes.empty()) doc["meshes"] = meshes;
    Json animations = Json::array();
    for (const ClipBuilder& c : model.clips()) animations.push_back(ClipJson(model, c, glb));
    if (!animations.empty()) doc["animations"] = animations;
    while (glb.bin().size() % 4) glb.bin().push_back(0);
    // A model without geometry or clips gets no buffer, and further down no binary chunk either;
    // both tests must agree.
    if (!glb.bin().empty()) {
        doc["accessors"] = glb.accessors();
        doc["bufferViews"] = glb.views();
        doc["buffers"] = Json::array({{{"byteLength", glb.bin().size()}}});
    }

    // The text must be final before its size is taken. Chunks have to end on a 4-byte boundary,
    // and spaces are the padding that leaves the JSON valid.
    std::string text = doc.dump();
    while (text.size() % 4) text.push_back(' ');
    const std::vector<std::uint8_t>& bin = glb.bin();
    // File header 12 bytes, then 8 bytes of length and type before each chunk. 200 bytes of text
    // and 36 of binary data give 12 + 8 + 200 + 8 + 36 = 264.
    const std::size_t total = 12 + 8 + text.size() + (bin.empty() ? 0 : 8 + bin.size());
    std::vector<std::uint8_t> out;
    out.reserve(total);
    Put32(out, 0x46546C67u);  // "glTF"
    Put32(out, 2);
    Put32(out, static_cast<std::uint32_t>(total));
    Put32(out, static_cast<std::uint32_t>(text.size()));
    Put32(out, 0x4E4F534Au);  // "JSON"
    out.insert(out.end(), text.begin(), text.end());
    if (!bin.empty()) {
        Put32(out, static_cast<std::uint32_t>(bin.size()));
        Put32(out, 0x004E4942u);  // "BIN"
        out.insert(out.end(), bin.begin(), bin.end());
    }
    return out;
}

}  // namespace ew::assetgen
