/*
 * Turns the bytes of a glTF file, text or binary, into a Model of meshes, materials and a node
 * tree. tinygltf parses the file, and Reader then converts accessors into bounds-checked arrays
 * that ToMesh merges into one Mesh per glTF mesh. Images are converted first, then materials, then
 * meshes, because each step looks up the earlier results by their index in the file. Geometry and
 * node transforms are mirrored in X on the way, so a change to the mirroring in one place has to
 * be made in all of them. Unusable input ends in a GltfError.
 */
#include "platform/render/GltfLoader.h"

#include <tiny_gltf.h>

#include <cstring>
#include <fstream>
#include <glm/gtc/matrix_transform.hpp>
#include <iterator>

#include "platform/assets/AssetLoaderRegistry.h"

namespace ew {

namespace {

// Reads external files only inside the base folder: a model's URIs never reach elsewhere.
struct FileAccess {
    // An empty base refuses every external file, which leaves only models that carry their data
    // within themselves.
    std::filesystem::path base;
};

// Compares whole path components after resolving ".." and links. With base /models, the file
// /models2/a gives the relative path ../models2/a and is refused, where a plain text prefix test
// would accept it. Any file system error also counts as outside.
bool Inside(const std::filesystem::path& base, const std::string& file) {
    if (base.empty()) return false;
    std::error_code ec;
    const auto root = std::filesystem::weakly_canonical(base, ec);
    if (ec) return false;
    const auto target = std::filesystem::weakly_canonical(std::filesystem::path(file), ec);
    if (ec) return false;
    // Empty when the two paths have no common root, such as different drives, so that case is
    // refused as well.
    const auto rel = target.lexically_relative(root);
    return !rel.empty() && *rel.begin() != ".." && !rel.is_absolute();
}

// A file outside the base is reported as absent, even if it is there.
bool Exists(const std::string& file, void* user) {
    const auto& access = *static_cast<FileAccess*>(user);
    return Inside(access.base, file) && std::filesystem::is_regular_file(file);
}

// Hands the path back unchanged, so neither "~" nor environment variables in a URI are expanded.
std::string Expand(const std::string& path, void*) {
    return path;
}

// Repeats the folder check itself and so does not depend on Exists having been called first.
// Messages are appended to err, which may be null, and end up in the GltfError thrown by LoadGltf.
bool ReadWhole(std::vector<unsigned char>* out, std::string* err, const std::string& file, void* user) {
    const auto& access = *static_cast<FileAccess*>(user);
    if (!Inside(access.base, file)) {
        if (err) *err += "refused to read '" + file + "': outside the model's folder\n";
        return false;
    }
    std::ifstream in(file, std::ios::binary);
    if (!in) {
        if (err) *err += "cannot read '" + file + "'\n";
        return false;
    }
    out->assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    return true;
}

bool RefuseWrite(std::string* err, const std::string&, const std::vector<unsigned char>&, void*) {
    if (err) *err += "writing is not supported\n";
    return false;
}

// Typed access to the parsed model's accessors. It keeps only a reference to the model, which must
// outlive it; the source name is copied and put in front of each error message.
class Reader {
public:
    Reader(const tinygltf::Model& m, std::string source) : m_(m), source_(std::move(source)) {}

    [[noreturn]] void Fail(const std::string& what) const { throw GltfError(source_ + ": " + what); }

    // The bytes of an accessor's element i, component c, as float.
    template <class Out>
    std::vector<Out> Floats(int accessorIndex, int components) const {
        const tinygltf::Accessor& a = Accessor(accessorIndex);
        // Must match exactly, since the loop below writes that many components into each Out: 3
        // for a Vec3, 2 for a Vec2.
        if (tinygltf::GetNumComponentsInType(static_cast<std::uint32_t>(a.type)) != components)
            Fail("accessor " + std::to_string(accessorIndex) + " has the wrong number of components");
        // View has already checked the whole range, so the loop needs no bounds checks of its own.
        const auto [data, stride] = View(a);
        std::vector<Out> out(a.count);
        for (std::size_t i = 0; i < a.count; ++i) {
            const unsigned char* p = data + i * stride;
            for (int c = 0; c < components; ++c) out[i][c] = Component(p, a.componentType, c, a.normalized);
        }
        return out;
    }

    // Widens the three index types to 32 bits. The values are not compared with a vertex count
    // here; ToMesh does that, as it knows the positions.
    std::vector<std::uint32_t> Indices(int accessorIndex) const {
        const tinygltf::Accessor& a = Accessor(accessorIndex);
        if (a.type != TINYGLTF_TYPE_SCALAR) Fail("indices must be scalars");
        const auto [data, stride] = View(a);
        std::vector<std::uint32_t> out(a.count);
        for (std::size_t i = 0; i < a.count; ++i) {
            const unsigned char* p = data + i * stride;
            switch (a.componentType) {
                case TINYGLTF_COMPONENT_TYPE_UNSIGNED_BYTE:
                    out[i] = *p;
                    break;
                case TINYGLTF_COMPONENT_TYPE_UNSIGNED_SHORT: {
                    std::uint16_t v;
                    // Copied with memcpy because the bytes in the buffer need not be aligned for a
                    // 16-bit read.
                    std::memcpy(&v, p, 2);
                    out[i] = v;
                    break;
                }
                case TINYGLTF_COMPONENT_TYPE_UNSIGNED_INT:
                    std::memcpy(&out[i], p, 4);
                    break;
                default:
                    Fail("indices must be unsigned bytes, shorts or ints");
            }
        }
        return out;
    }

    std::size_t Count(int accessorIndex) const { return Accessor(accessorIndex).count; }

private:
    const tinygltf::Accessor& Accessor(int i) const {
        if (i < 0 || i >= static_cast<int>(m_.accessors.size())) Fail("no accessor " + std::to_string(i));
        return m_.accessors[static_cast<std::size_t>(i)];
    }

    static std::size_t ComponentSize(int type) {
        switch (type) {
            case TINYGLTF_COMPONENT_TYPE_BYTE:
            case TINYGLTF_COMPONENT_TYPE_UNSIGNED_BYTE:
                return 1;
            case TINYGLTF_COMPONENT_TYPE_SHORT:
            case TINYGLTF_COMPONENT_TYPE_UNSIGNED_SHORT:
                return 2;
            case TINYGLTF_COMPONENT_TYPE_UNSIGNED_INT:
            case TINYGLTF_COMPONENT_TYPE_FLOAT:
                return 4;
            default:
                // Zero marks an unknown type, which View turns into an error.
                return 0;
        }
    }

    // The first element and the distance between elements, checked against the buffer's size.
    std::pair<const unsigned char*, std::size_t> View(const tinygltf::Accessor& a) const {
        // An accessor may legally have no buffer view, meaning all zeros or purely sparse data;
        // neither is supported here.
        if (a.bufferView < 0 || a.bufferView >= static_cast<int>(m_.bufferViews.size()))
            Fail("an accessor without data (sparse accessors are not supported)");
        if (a.sparse.isSparse) Fail("sparse accessors are not supported");
        const tinygltf::BufferView& v = m_.bufferViews[static_cast<std::size_t>(a.bufferView)];
        if (v.buffer < 0 || v.buffer >= static_cast<int>(m_.buffers.size()))
            Fail("a buffer view without a buffer");
        const tinygltf::Buffer& b = m_.buffers[static_cast<std::size_t>(v.buffer)];
        const std::size_t componentSize = ComponentSize(a.componentType);
        if (componentSize == 0) Fail("an accessor of an unknown component type");
        const std::size_t elementSize =
            componentSize *
            static_cast<std::size_t>(tinygltf::GetNumComponentsInType(static_cast<std::uint32_t>(a.type)));
        // A byteStride of 0 means tightly packed, so the step is the element's own size: 12 bytes
        // for three floats.
        const std::size_t stride = v.byteStride ? v.byteStride : elementSize;
        const std::size_t start = v.byteOffset + a.byteOffset;
        // The count is unsigned, so count - 1 would wrap around for an empty accessor. Its range
        // goes unchecked, and the callers' loops then read nothing.
        if (a.count > 0) {
            // The last element needs only its own size, not a full stride: three positions of 12
            // bytes at stride 32 end at 2 * 32 + 12 = 76, not 96. The end is held against both the
            // view's length and the buffer's real size.
            const std::size_t end = start + (a.count - 1) * stride + elementSize;
            if (a.byteOffset + (a.count - 1) * stride + elementSize > v.byteLength || end > b.data.size())
                Fail("an accessor reaches past the end of its buffer");
        }
        return {b.data.data() + start, stride};
    }

    // Normalised integers are scaled to 0..1, so a byte of 255 becomes 1.0; without the flag it
    // stays 255.0. Fail never returns, which is why the default case has no return value.
    float Component(const unsigned char* p, int type, int c, bool normalized) const {
        switch (type) {
            case TINYGLTF_COMPONENT_TYPE_FLOAT: {
                float f;
                std::memcpy(&f, p + 4 * static_cast<std::size_t>(c), 4);
                return f;
            }
            case TINYGLTF_COMPONENT_TYPE_UNSIGNED_BYTE:
                return normalized ? p[c] / 255.0f : p[c];
            case TINYGLTF_COMPONENT_TYPE_UNSIGNED_SHORT: {
                std::uint16_t v;
                std::memcpy(&v, p + 2 * static_cast<std::size_t>(c), 2);
                return normalized ? v / 65535.0f : v;
            }
            default:
                Fail("vertex data must be floats or normalised unsigned bytes or shorts");
        }
    }

    const tinygltf::Model& m_;
    std::string source_;
};

// Expands 8-bit images of one to four channels to RGBA. Anything else, or too few bytes for the
// stated size, gives null rather than an error, so a model still loads without that picture.
ImagePtr ToImage(const tinygltf::Image& g) {
    if (g.width <= 0 || g.height <= 0 || g.bits != 8 || g.component < 1 || g.component > 4) return nullptr;
    if (g.image.size() < static_cast<std::size_t>(g.width) * g.height * g.component) return nullptr;
    auto image = std::make_shared<Image>();
    image->width = g.width;
    image->height = g.height;
    image->rgba.resize(static_cast<std::size_t>(g.width) * g.height * 4);
    for (std::size_t i = 0; i < static_cast<std::size_t>(g.width) * g.height; ++i) {
        const unsigned char* s = &g.image[i * static_cast<std::size_t>(g.component)];
        std::uint8_t* d = &image->rgba[i * 4];
        d[0] = s[0];
        // One or two channels mean grey, spread over red, green and blue; in the two-channel case
        // the second is alpha. Grey 80 with alpha 200 becomes 80, 80, 80, 200, and without an
        // alpha channel the pixel is opaque.
        d[1] = g.component >= 3 ? s[1] : s[0];
        d[2] = g.component >= 3 ? s[2] : s[0];
        d[3] = g.component == 4 ? s[3] : g.component == 2 ? s[1] : 255;
    }
    return image;
}

// An index outside the list, such as the -1 passed by ToMesh, yields a plain lit material instead
// of an error.
MaterialPtr ToMaterial(const tinygltf::Model& m, int index, std::vector<ImagePtr>& images) {
    auto material = Material::Create(ShaderKind::Lit);
    if (index < 0 || index >= static_cast<int>(m.materials.size())) return material;
    const tinygltf::Material& g = m.materials[static_cast<std::size_t>(index)];
    material->name = g.name;
    const auto& f = g.pbrMetallicRoughness.baseColorFactor;
    if (f.size() == 4)
        material->color = {static_cast<float>(f[0]), static_cast<float>(f[1]), static_cast<float>(f[2]),
                           static_cast<float>(f[3])};
    // Only BLEND changes the render mode; the other alpha modes keep the material's default.
    if (g.alphaMode == "BLEND") material->renderMode = RenderMode::Transparent;
    material->cullBackFaces = !g.doubleSided;
    const int texture = g.pbrMetallicRoughness.baseColorTexture.index;
    if (texture >= 0 && texture < static_cast<int>(m.textures.size())) {
        // Two lookups: the material names a texture, and the texture names an image. An image that
        // could not be converted is null here and leaves the material without a texture.
        const int source = m.textures[static_cast<std::size_t>(texture)].source;
        if (source >= 0 && source < static_cast<int>(images.size()))
            material->mainTexture = images[static_cast<std::size_t>(source)];
    }
    return material;
}

// Joins all triangle primitives of one glTF mesh into a single vertex and index list. Each
// primitive kept adds one submesh and one material, so the two lists run in parallel and entry i
// of one belongs to entry i of the other.
ModelMesh ToMesh(const tinygltf::Model& m, const tinygltf::Mesh& g, const Reader& r,
                 std::vector<ImagePtr>& images, std::vector<MaterialPtr>& materials) {
    auto mesh = std::make_shared<Mesh>();
    mesh->name = g.name;
    ModelMesh out;
    for (const tinygltf::Primitive& p : g.primitives) {
        // tinygltf uses -1 for a mode that is not set, which glTF defines as triangles. Points,
        // lines, strips and fans are skipped and add neither a submesh nor a material.
        if (p.mode != TINYGLTF_MODE_TRIANGLES && p.mode != -1) continue;
        const auto pos = p.attributes.find("POSITION");
        if (pos == p.attributes.end()) r.Fail("mesh '" + g.name + "': a primitive without POSITION");
        const auto positions = r.Floats<Vec3>(pos->second, 3);
        std::vector<Vec3> normals;
        std::vector<Vec2> uvs;
        if (auto n = p.attributes.find("NORMAL"); n != p.attributes.end())
            normals = r.Floats<Vec3>(n->second, 3);
        if (auto t = p.attributes.find("TEXCOORD_0"); t != p.attributes.end())
            uvs = r.Floats<Vec2>(t->second, 2);
        if ((!normals.empty() && normals.size() != positions.size()) ||
            (!uvs.empty() && uvs.size() != positions.size()))
            r.Fail("mesh '" + g.name + "': attributes of different lengths");
        std::vector<std::uint32_t> indices;
        if (p.indices >= 0) {
            indices = r.Indices(p.indices);
        } else {
            // Without indices the vertices are taken in order, so the code below can treat both
            // cases alike.
            indices.resize(positions.size());
            for (std::size_t i = 0; i < indices.size(); ++i) indices[i] = static_cast<std::uint32_t>(i);
        }
        if (indices.size() % 3 != 0)
            r.Fail("mesh '" + g.name + "': a triangle list whose length is not a multiple of 3");
        // Checked before the indices are used to read positions, normals and uvs below.
        for (std::uint32_t i : indices)
            if (i >= positions.size()) r.Fail("mesh '" + g.name + "': an index past the last vertex");

        // Both base and the submesh's start have to be taken before this primitive appends
        // anything. The count holds for both branches below, as each adds exactly indices.size()
        // indices.
        const auto base = static_cast<std::uint32_t>(mesh->positions.size());
        SubMesh sub{static_cast<std::uint32_t>(mesh->indices.size()),
                    static_cast<std::uint32_t>(indices.size())};
        if (normals.empty()) {
            // Flat normals: every triangle gets its own three vertices.
            for (std::size_t t = 0; t < indices.size(); t += 3) {
                const Vec3 a = positions[indices[t]], b = positions[indices[t + 1]],
                           c = positions[indices[t + 2]];
                // Taken from the unmirrored corners and mirrored afterwards. For (0,0,0), (1,0,0),
                // (0,1,0) this gives (0,0,1), which the mirror leaves alone; computed from
                // mirrored corners it would come out as (0,0,-1).
                const Vec3 n = glm::normalize(glm::cross(b - a, c - a));
                for (int k = 0; k < 3; ++k) {
                    const std::uint32_t i = indices[t + static_cast<std::size_t>(k)];
                    mesh->positions.push_back(positions[i] * Vec3(-1, 1, 1));
                    mesh->normals.push_back(n * Vec3(-1, 1, 1));
                    mesh->uvs.push_back(uvs.empty() ? Vec2(0) : uvs[i]);
                }
                // The three vertices just pushed are the last in the list, so their indices
                // already count from the start of the merged mesh and need no base.
                const auto v = static_cast<std::uint32_t>(mesh->positions.size() - 3);
                mesh->indices.insert(mesh->indices.end(), {v, v + 1, v + 2});
            }
        } else {
            for (std::size_t i = 0; i < positions.size(); ++i) {
                mesh->positions.push_back(positions[i] * Vec3(-1, 1, 1));
                mesh->normals.push_back(normals[i] * Vec3(-1, 1, 1));
                mesh->uvs.push_back(uvs.empty() ? Vec2(0) : uvs[i]);
            }
            // Indices in the file count from the primitive's own first vertex: after a primitive
            // of 4 vertices, index 2 of the next becomes 6. Their order is kept, so the mirroring
            // turns counter-clockwise triangles clockwise.
            for (std::uint32_t i : indices) mesh->indices.push_back(base + i);
        }
        mesh->subMeshes.push_back(sub);
        if (p.material >= 0 && p.material < static_cast<int>(materials.size())) {
            out.materials.push_back(materials[static_cast<std::size_t>(p.material)]);
        } else {
            // Keeps the material list in step with the submeshes when the primitive names no valid
            // material.
            out.materials.push_back(ToMaterial(m, -1, images));
        }
    }
    mesh->RecalculateBounds();
    out.mesh = mesh;
    return out;
}

}  // namespace

// The source serves for error messages and, without folder and extension, as the model's name;
// baseDir is where external buffers and images are looked for.
std::shared_ptr<Model> LoadGltf(const AssetBytes& bytes, const std::string& source,
                                const std::filesystem::path& baseDir) {
    tinygltf::TinyGLTF loader;
    FileAccess access{baseDir};
    // The callbacks receive a pointer to the local access object, which therefore has to live as
    // long as the loader uses them.
    loader.SetFsCallbacks(tinygltf::FsCallbacks{&Exists, &Expand, &ReadWhole, &RefuseWrite, &access});
    tinygltf::Model g;
    std::string err, warn;
    // Binary glTF starts with these four bytes; everything else is parsed as JSON text.
    const bool binary = bytes.size() >= 4 && std::memcmp(bytes.data(), "glTF", 4) == 0;
    const std::string base = baseDir.empty() ? std::string() : baseDir.string();
    // Has to come before the cast, which would silently cut a larger size down to 32 bits.
    if (bytes.size() > 0xFFFFFFFFu) throw GltfError(source + ": the file is too large");
    const auto size = static_cast<unsigned>(bytes.size());
    const bool ok = binary ? loader.LoadBinaryFromMemory(&g, &err, &warn, bytes.data(), size, base)
                           : loader.LoadASCIIFromString(
                                 &g, &err, &warn, reinterpret_cast<const char*>(bytes.data()), size, base);
    if (!ok) throw GltfError(source + ": not a usable glTF file: " + (err.empty() ? warn : err));

    const Reader reader(g, source);
    auto model = std::make_shared<Model>();
    model->name = std::filesystem::path(source).stem().string();
    std::vector<ImagePtr> images;
    // Null results are pushed too, so that positions in this list stay equal to the file's image
    // indices.
    for (const tinygltf::Image& image : g.images) images.push_back(ToImage(image));
    std::vector<MaterialPtr> materials;
    for (std::size_t i = 0; i < g.materials.size(); ++i)
        materials.push_back(ToMaterial(g, static_cast<int>(i), images));
    for (const tinygltf::Mesh& mesh : g.meshes)
        model->meshes.push_back(ToMesh(g, mesh, reader, images, materials));

    // Nodes are stored in file order, so child, root and mesh indices from the file can be used
    // unchanged.
    for (const tinygltf::Node& n : g.nodes) {
        ModelNode node;
        node.name = n.name;
        node.mesh = n.mesh;
        for (int c : n.children) {
            if (c < 0 || c >= static_cast<int>(g.nodes.size()))
                reader.Fail("node '" + n.name + "' has a missing child");
            node.children.push_back(c);
        }
        // A matrix takes precedence over separate translation, rotation and scale. It is stored
        // column by column: element 12 lands in m[3][0], the X of the translation.
        if (n.matrix.size() == 16) {
            Mat4 m(1.0f);
            for (int i = 0; i < 16; ++i)
                m[i / 4][i % 4] = static_cast<float>(n.matrix[static_cast<std::size_t>(i)]);
            const Mat4 mirror = glm::scale(Mat4(1.0f), Vec3(-1, 1, 1));
            // Mirroring on both sides expresses the same transform in mirrored space: a
            // translation of (2, 0, 0) becomes (-2, 0, 0).
            m = mirror * m * mirror;
            node.position = Vec3(m[3]);
            // The lengths of the first three columns are the scale; dividing them out leaves the
            // pure rotation that quat_cast expects.
            node.scale = {glm::length(Vec3(m[0])), glm::length(Vec3(m[1])), glm::length(Vec3(m[2]))};
            const glm::mat3 r{Vec3(m[0]) / node.scale.x, Vec3(m[1]) / node.scale.y,
                              Vec3(m[2]) / node.scale.z};
            node.rotation = glm::quat_cast(r);
        } else {
            // Parts missing in the file come as empty arrays, and the node then keeps its default
            // for them.
            if (n.translation.size() == 3)
                node.position = {-static_cast<float>(n.translation[0]), static_cast<float>(n.translation[1]),
                                 static_cast<float>(n.translation[2])};
            if (n.rotation.size() == 4)  // glTF: x, y, z, w; mirrored in X: (x, -y, -z, w)
                node.rotation = Quat(static_cast<float>(n.rotation[3]), static_cast<float>(n.rotation[0]),
                                     -static_cast<float>(n.rotation[1]), -static_cast<float>(n.rotation[2]));
            // Scale needs no change of sign, because scaling along the axes is the same in
            // mirrored space.
            if (n.scale.size() == 3)
                node.scale = {static_cast<float>(n.scale[0]), static_cast<float>(n.scale[1]),
                              static_cast<float>(n.scale[2])};
        }
        model->nodes.push_back(std::move(node));
    }
    if (!g.scenes.empty()) {
        // A default scene that is unset or out of range falls back to the first one.
        const int scene =
            g.defaultScene >= 0 && g.defaultScene < static_cast<int>(g.scenes.size()) ? g.defaultScene : 0;
        for (int root : g.scenes[static_cast<std::size_t>(scene)].nodes) {
            if (root < 0 || root >= static_cast<int>(g.nodes.size()))
                reader.Fail("the scene names a missing node");
            model->roots.push_back(root);
        }
    } else {
        // Without a scene every node that is nobody's child is a root.
        std::vector<bool> isChild(g.nodes.size(), false);
        // The child indices were range-checked when the nodes were read, so they can index isChild
        // directly.
        for (const auto& n : model->nodes)
            for (int c : n.children) isChild[static_cast<std::size_t>(c)] = true;
        for (std::size_t i = 0; i < isChild.size(); ++i)
            if (!isChild[i]) model->roots.push_back(static_cast<int>(i));
    }
    return model;
}

// Loading has two steps: the first only takes over the raw bytes, the second parses them and
// builds the model. The model's own folder becomes the base for its external files, while the
// asset key names it in errors.
void RegisterGltfAssetKind(AssetLoaderRegistry& kinds) {
    kinds.Add<Model, AssetBytes>(
        "gltf",
        [](AssetBytes bytes, const std::string&) { return std::make_shared<AssetBytes>(std::move(bytes)); },
        [](AssetBytes& bytes, const AssetFinishContext& context) {
            return LoadGltf(bytes, context.key, std::filesystem::path(context.path).parent_path());
        });
}

}  // namespace ew
