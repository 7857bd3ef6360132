// glTF models built in the test: parsing, the mirror into the engine's space, hierarchy, materials,
// refusals, and the "gltf" asset kind.
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <random>

#include "RenderTestWorld.h"
#include "platform/assets/AssetCatalogue.h"
#include "platform/render/GltfLoader.h"
#include "support/MathAsserts.h"

namespace ew::test {
namespace {

// Works on groups of three bytes: they form a 24-bit number that is written as four 6-bit digits,
// most significant first. Bytes missing from the last group count as zero and their digits become
// '='. The 80-byte triangle buffer makes 26 full groups and one of two bytes, so 108 characters
// ending in a single '='. Empty input gives an empty string.
std::string Base64(const std::vector<std::uint8_t>& data) {
    static const char* k = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
    std::string out;
    for (std::size_t i = 0; i < data.size(); i += 3) {
        // For a lone byte 1, n is 0x010000: the first two digits are 0 and 16, giving "AQ==".
        const std::uint32_t n = (data[i] << 16) | (i + 1 < data.size() ? data[i + 1] << 8 : 0) |
                                (i + 2 < data.size() ? data[i + 2] : 0);
        out += k[(n >> 18) & 63];
        out += k[(n >> 12) & 63];
        out += i + 1 < data.size() ? k[(n >> 6) & 63] : '=';
        out += i + 2 < data.size() ? k[n & 63] : '=';
    }
    return out;
}

// Copies the values' bytes as they lie in memory, so the output is in the byte order of the
// machine. glTF and GLB data are little-endian, which this matches on a little-endian host.
// Callers name T themselves: plain integers in the braces would otherwise be deduced as int and
// the element size would be wrong.
template <class T>
void Append(std::vector<std::uint8_t>& out, std::initializer_list<T> values) {
    for (T v : values) {
        std::uint8_t bytes[sizeof(T)];
        std::memcpy(bytes, &v, sizeof(T));
        out.insert(out.end(), bytes, bytes + sizeof(T));
    }
}

// One triangle (counter-clockwise seen from +Z in glTF's right-handed space, i.e. facing +Z),
// positions then normals then three 16-bit indices.
std::vector<std::uint8_t> TriangleBuffer() {
    // The layout is 36 bytes of positions, 36 of normals and 6 of indices. TriangleGltf repeats
    // these sizes as offsets 0, 36 and 72, so a change here needs the same change there.
    std::vector<std::uint8_t> b;
    Append<float>(b, {0, 0, 0, 1, 0, 0, 0, 1, 0});
    Append<float>(b, {0, 0, 1, 0, 0, 1, 0, 0, 1});
    Append<std::uint16_t>(b, {0, 1, 2});
    // 78 bytes grow to 80, the new ones zero. TriangleGltf declares 80 as the buffer's byteLength,
    // and Glb needs a multiple of four for its BIN chunk.
    b.resize(b.size() + 2);  // padding to 4 bytes
    return b;
}

// A parent node "Root" at (2, 0, 0) turned 90 degrees about Y, with a child "Leaf" carrying the
// triangle. bufferUri: where the buffer lives; indexCount may be made wrong on purpose.
Json TriangleGltf(const std::string& bufferUri, int indexCount = 3, const std::string& alphaMode = "OPAQUE") {
    // glTF stores quaternions as x, y, z, w. Half of 90 degrees is 45, whose sine and cosine are
    // both sqrt(0.5), hence (0, s, 0, s).
    const float s = std::sqrt(0.5f);
    // The parts refer to one another by index: scene to node 0, node 0 to its child 1, that child
    // to mesh 0, the mesh to accessors 0 to 2 and material 0. Inserting an entry anywhere but at
    // the end of an array shifts these references.
    return Json{
        {"asset", {{"version", "2.0"}}},
        {"scene", 0},
        {"scenes", Json::array({{{"nodes", {0}}}})},
        {"nodes",
         Json::array(
             {{{"name", "Root"}, {"translation", {2, 0, 0}}, {"rotation", {0, s, 0, s}}, {"children", {1}}},
              {{"name", "Leaf"}, {"mesh", 0}, {"translation", {0, 1, 0}}}})},
        {"meshes",
         Json::array({{{"name", "Tri"},
                       {"primitives", Json::array({{{"attributes", {{"POSITION", 0}, {"NORMAL", 1}}},
                                                    {"indices", 2},
                                                    {"material", 0}}})}}})},
        {"materials",
         Json::array({{{"name", "Paint"},
                       {"alphaMode", alphaMode},
                       {"pbrMetallicRoughness", {{"baseColorFactor", {0.25, 0.5, 0.75, 0.5}}}}}})},
        {"accessors",
         Json::array(
             {{{"bufferView", 0},
               {"componentType", 5126},
               {"count", 3},
               {"type", "VEC3"},
               {"min", {0, 0, 0}},
               {"max", {1, 1, 0}}},
              {{"bufferView", 1}, {"componentType", 5126}, {"count", 3}, {"type", "VEC3"}},
              {{"bufferView", 2}, {"componentType", 5123}, {"count", indexCount}, {"type", "SCALAR"}}})},
        {"bufferViews", Json::array({{{"buffer", 0}, {"byteOffset", 0}, {"byteLength", 36}},
                                     {{"buffer", 0}, {"byteOffset", 36}, {"byteLength", 36}},
                                     {{"buffer", 0}, {"byteOffset", 72}, {"byteLength", 6}}})},
        {"buffers", Json::array({{{"byteLength", 80}, {"uri", bufferUri}}})}};
}

// Takes the characters alone, without a terminating zero, just as a loader would get a file's
// contents.
AssetBytes Bytes(const std::string& text) {
    return AssetBytes(text.begin(), text.end());
}

// With the data inside the URI the model stands alone, so tests that use it give LoadGltf no
// folder.
std::string EmbeddedUri() {
    return "data:application/octet-stream;base64," + Base64(TriangleBuffer());
}

// A .glb of the same model: the JSON chunk without a buffer URI, then the buffer as the BIN chunk.
AssetBytes Glb() {
    Json doc = TriangleGltf("");
    // In a GLB, a first buffer without a URI means the BIN chunk. An empty URI left in place would
    // not say that.
    doc["buffers"][0].erase("uri");
    // The JSON chunk must end on a four-byte boundary and is padded with spaces, which JSON
    // ignores. This has to happen before the header is written, because both the total length and
    // the chunk length count the padding.
    std::string json = doc.dump();
    while (json.size() % 4) json += ' ';
    const std::vector<std::uint8_t> bin = TriangleBuffer();
    AssetBytes out;
    // The file header is 12 bytes: the magic "glTF", version 2 and the length of the whole file.
    // The sum adds 8 bytes for the header of each of the two chunks.
    Append<std::uint32_t>(
        out, {0x46546C67u, 2, static_cast<std::uint32_t>(12 + 8 + json.size() + 8 + bin.size())});
    // A chunk starts with its length, without these 8 bytes, and then its type, here "JSON" and
    // below "BIN" with a zero byte.
    Append<std::uint32_t>(out, {static_cast<std::uint32_t>(json.size()), 0x4E4F534Au});
    out.insert(out.end(), json.begin(), json.end());
    Append<std::uint32_t>(out, {static_cast<std::uint32_t>(bin.size()), 0x004E4942u});
    out.insert(out.end(), bin.begin(), bin.end());
    return out;
}

// Shared by the embedded, binary and catalogue tests, so the three routes must give the same
// model. The sizes are asserted before anything is indexed; a failed assertion leaves this
// function but not the test that called it.
void ExpectTriangleModel(const Model& model) {
    ASSERT_EQ(model.nodes.size(), 2u);
    ASSERT_EQ(model.roots, std::vector<int>{0});
    EXPECT_EQ(model.nodes[0].name, "Root");
    EXPECT_EQ(model.nodes[0].children, std::vector<int>{1});
    ExpectNear(model.nodes[0].position, {-2, 0, 0});  // X mirrored
    ASSERT_EQ(model.meshes.size(), 1u);
    const Mesh& mesh = *model.meshes[0].mesh;
    ASSERT_EQ(mesh.positions.size(), 3u);
    // The second vertex is (1, 0, 0) in the buffer. The normals point along Z and so come through
    // the mirror unchanged.
    ExpectNear(mesh.positions[1], {-1, 0, 0});
    ExpectNear(mesh.normals[0], {0, 0, 1});
    // Still facing +Z: seen from +Z looking back (-Z), counter-clockwise on screen is front, which
    // in the engine's rule means (b - a) x (c - a) points away from the normal.
    const Vec3 a = mesh.positions[mesh.indices[0]], b = mesh.positions[mesh.indices[1]],
               c = mesh.positions[mesh.indices[2]];
    // In the order 0, 1, 2 the mirrored corners are (0, 0, 0), (-1, 0, 0) and (0, 1, 0). The cross
    // product is (0, 0, -1) and its dot product with the normal is -1. Swapping two indices would
    // give +1, a triangle facing away.
    EXPECT_LT(glm::dot(glm::cross(b - a, c - a), mesh.normals[0]), 0);
    ASSERT_EQ(model.meshes[0].materials.size(), 1u);
    EXPECT_EQ(model.meshes[0].materials[0]->color, (Color{0.25f, 0.5f, 0.75f, 0.5f}));
}

TEST(Gltf, EmbeddedBufferModelIsParsedAndMirrored) {
    ExpectTriangleModel(*LoadGltf(Bytes(TriangleGltf(EmbeddedUri()).dump()), "Models/Tri.gltf"));
}

TEST(Gltf, BinaryGlbGivesTheSameModel) {
    ExpectTriangleModel(*LoadGltf(Glb(), "Models/Tri.glb"));
}

TEST(Gltf, RotationsAreMirroredSoDirectionsStayMirrored) {
    const auto model = LoadGltf(Bytes(TriangleGltf(EmbeddedUri()).dump()), "Tri");
    // In glTF the parent turns +X towards -Z; mirrored, the engine's -X must turn towards -Z.
    ExpectNear(model->nodes[0].rotation * Vec3(-1, 0, 0), {0, 0, -1}, 1e-5f);
}

TEST(Gltf, BlendModeMakesATransparentMaterial) {
    const auto model = LoadGltf(Bytes(TriangleGltf(EmbeddedUri(), 3, "BLEND").dump()), "Tri");
    EXPECT_EQ(model->meshes[0].materials[0]->renderMode, RenderMode::Transparent);
}

using GltfInstances = RenderTestWorld;

// Two instances of one model show what is shared: the mesh and, until a renderer asks for its own
// copy, the material.
TEST_F(GltfInstances, NodesBecomeChildObjectsSharingMeshAndMaterial) {
    const auto model = LoadGltf(Bytes(TriangleGltf(EmbeddedUri()).dump()), "Models/Tri.gltf");
    GameObject& first = model->Instantiate(*world);
    GameObject& second = model->Instantiate(*world);
    EXPECT_EQ(first.name, "Tri");
    Transform* leaf = first.transform().Find("Root/Leaf");
    ASSERT_NE(leaf, nullptr);
    // The root sits at (-2, 0, 0) and the leaf's offset (0, 1, 0) lies along the axis of the
    // root's turn, so the turn leaves it alone and the sum is (-2, 1, 0).
    ExpectNear(leaf->position(), {-2, 1, 0}, 1e-5f);
    auto* filter = leaf->gameObject().GetComponent<MeshFilter>();
    auto* renderer = leaf->gameObject().GetComponent<MeshRenderer>();
    ASSERT_TRUE(filter && renderer);
    EXPECT_EQ(filter->mesh(), model->meshes[0].mesh);
    auto* other = second.transform().Find("Root/Leaf")->gameObject().GetComponent<MeshRenderer>();
    // material() gives this renderer a copy before the tint, so neither the other instance nor the
    // model may turn red.
    renderer->material().color = {1, 0, 0, 1};
    EXPECT_EQ(other->sharedMaterial(), model->meshes[0].materials[0]);
    EXPECT_EQ(model->meshes[0].materials[0]->color.r, 0.25f);
}

TEST(Gltf, BrokenFilesAreRefusedWithTheirName) {
    // The second case asks for nine 16-bit indices, 18 bytes, from a view of 6. The last two name
    // files instead of embedding the data.
    const struct {
        const char* what;
        AssetBytes bytes;
    } cases[] = {
        {"not JSON", Bytes("{ nope")},
        {"index count past the buffer view", Bytes(TriangleGltf(EmbeddedUri(), 9).dump())},
        {"external buffer without a folder", Bytes(TriangleGltf("tri.bin").dump())},
        {"external buffer outside the folder", Bytes(TriangleGltf("../../etc/passwd").dump())},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // An exception of another type is not caught here and fails the test, so a refusal has to
        // arrive as GltfError with the model's name in its text.
        try {
            LoadGltf(c.bytes, "Models/Broken.gltf",
                     std::filesystem::temp_directory_path() / "no-such-model-folder");
            ADD_FAILURE() << "accepted";
        } catch (const GltfError& e) {
            EXPECT_NE(std::string(e.what()).find("Models/Broken.gltf"), std::string::npos) << e.what();
        }
    }
}

class GltfAssets : public RenderTestWorld {
protected:
    GltfAssets() {
        // The random number keeps test processes that run at the same time out of each other's
        // folders.
        std::random_device entropy;
        folder = std::filesystem::temp_directory_path() / ("ew-gltf-test-" + std::to_string(entropy()));
        std::filesystem::create_directories(folder / "models");
    }
    ~GltfAssets() override {
        // The world goes first, and the catalogue with it, so that its systems are gone before the
        // files they were given are deleted.
        world.reset();
        std::filesystem::remove_all(folder);
    }
    // The stream is a temporary, closed at the end of the statement, so the file is complete when
    // the call returns. Binary mode keeps the buffer's bytes as they are. The parent folder must
    // exist already.
    void Write(const std::filesystem::path& relative, const std::string& text) {
        std::ofstream(folder / relative, std::ios::binary) << text;
    }
    std::filesystem::path folder;
};

TEST_F(GltfAssets, TheAssetKindLoadsAModelWithABufferBesideIt) {
    const auto bin = TriangleBuffer();
    Write("models/tri.bin", std::string(bin.begin(), bin.end()));
    // The URI "tri.bin" is relative to the model's own folder, not to the catalogue's.
    Write("models/Tri.gltf", TriangleGltf("tri.bin").dump());
    Write("catalogue.json", R"({"format": 1, "assets": [
        {"key": "Models/Tri", "path": "models/Tri.gltf", "kind": "gltf"},
        {"key": "Models/Broken", "path": "models/Broken.gltf", "kind": "gltf"}]})");
    // Valid JSON but no glTF model: the load must end as failed without disturbing the good one
    // asked for beside it.
    Write("models/Broken.gltf", "{}");
    auto& catalogue = world->AddSystem<AssetCatalogue>(*world);
    // The manifest's entries have the kind "gltf", so the kind is registered before they are added
    // and loaded.
    RegisterGltfAssetKind(catalogue.kinds());
    catalogue.AddManifest((folder / "catalogue.json").string());

    auto good = catalogue.LoadAsset<Model>("Models/Tri");
    auto bad = catalogue.LoadAsset<Model>("Models/Broken");
    // The loads are asked for first and looked at after two frames, which give the catalogue its
    // turns to finish them.
    world->Frame(1.0f / 60);
    world->Frame(1.0f / 60);
    ASSERT_TRUE(good.Succeeded()) << good.error();
    ExpectTriangleModel(*good.result());
    EXPECT_FALSE(bad.Succeeded());
}

}  // namespace
}  // namespace ew::test
