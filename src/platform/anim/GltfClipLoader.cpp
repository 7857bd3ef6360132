/*
 * Turns glTF bytes into animation clips. Both LoadGltfClips overloads end in Load, which parses
 * the bytes with tinygltf through callbacks that restrict file access, then hands the model to a
 * ClipReader. The reader first works out a path for each node, then walks the channels of each
 * animation and reads the key times and values of their samplers. Locate checks an accessor
 * against its view and buffer, and Component converts single numbers to float. Bad data ends in a
 * DataError naming the place.
 */
#include "platform/anim/GltfClipLoader.h"

#include <tiny_gltf.h>

#include <algorithm>
#include <climits>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <vector>

#include "platform/core/DataFile.h"
#include "platform/core/SceneFile.h"

namespace ew {

namespace {

namespace fs = std::filesystem;

// Where external files may come from; without a folder none may be read.
struct FileAccess {
    // Must be in canonical form, since Allows compares it component by component with a canonical
    // path.
    std::optional<fs::path> folder;

    // Resolves ".." and links first, then compares whole path components rather than characters.
    // With the folder /a/b, the file /a/b/c.bin passes, while /a/bc.bin and /a/b/../c.bin do not.
    // A path that cannot be resolved is refused.
    bool Allows(const std::string& file) const {
        if (!folder) return false;
        std::error_code ec;
        const fs::path full = fs::weakly_canonical(fs::path(file), ec);
        if (ec) return false;
        const auto [f, p] = std::mismatch(folder->begin(), folder->end(), full.begin(), full.end());
        return f == folder->end();
    }
};

// The user pointer is the FileAccess that Load registers. A file outside the folder is reported as
// absent, and the error_code overload turns a file system error into false instead of an
// exception.
bool FileExists(const std::string& file, void* user) {
    std::error_code ec;
    return static_cast<FileAccess*>(user)->Allows(file) && fs::is_regular_file(file, ec);
}

// The name is passed on unchanged, so variables or a home shortcut in it are not expanded.
std::string ExpandFilePath(const std::string& file, void*) {
    return file;
}

// Repeats the access check, so a read is refused even if FileExists was not asked first.
bool ReadWholeFile(std::vector<unsigned char>* out, std::string* err, const std::string& file, void* user) {
    if (!static_cast<FileAccess*>(user)->Allows(file)) {
        if (err) *err += "the file '" + file + "' may not be read from here\n";
        return false;
    }
    std::ifstream in(file, std::ios::binary);
    if (!in) {
        if (err) *err += "cannot open '" + file + "'\n";
        return false;
    }
    out->assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    return true;
}

bool RefuseWrite(std::string* err, const std::string&, const std::vector<unsigned char>&, void*) {
    if (err) *err += "writing is not allowed\n";
    return false;
}

// Pictures are the renderer's business; the clips need none of them decoded.
bool SkipImage(tinygltf::Image*, const int, std::string*, std::string*, int, int, const unsigned char*, int,
               void*) {
    // Reporting success lets the parse go on although no pixels were stored.
    return true;
}

// Converts one parsed model. It keeps a reference to the model, which must therefore outlive the
// reader; Load uses the reader as a temporary beside its local model.
class ClipReader {
public:
    ClipReader(const tinygltf::Model& model, std::string prefix)
        : model_(model), prefix_(std::move(prefix)) {}

    AnimationClipSet Read() {
        // Has to come first: ReadAnimation takes both the channel paths and the upper bound for
        // node indices from paths_.
        BuildPaths();
        AnimationClipSet set;
        for (std::size_t a = 0; a < model_.animations.size(); ++a) set.clips.push_back(ReadAnimation(a));
        return set;
    }

private:
    // Being noreturn, it lets a function such as Component end in a call to it without returning a
    // value.
    [[noreturn]] void Fail(const std::string& where, const std::string& what) const {
        throw DataError(prefix_ + where + ": " + what);
    }

    // Inverts the child lists into one parent index per node, -1 for a root, then walks up from
    // each node and puts the ancestors' names in front. If node 0 "Body" has the child 1 "Arm",
    // parent is {-1, 0} and the paths are "Body" and "Body/Arm".
    void BuildPaths() {
        const std::size_t n = model_.nodes.size();
        std::vector<int> parent(n, -1);
        for (std::size_t i = 0; i < n; ++i) {
            for (int c : model_.nodes[i].children) {
                const std::string where = "nodes[" + std::to_string(i) + "].children";
                if (c < 0 || static_cast<std::size_t>(c) >= n) Fail(where, "no node " + std::to_string(c));
                // Also refuses a node listed twice by the same parent and a node that is its own
                // child. A single parent per node is what makes the path unique.
                if (parent[static_cast<std::size_t>(c)] != -1 || static_cast<std::size_t>(c) == i)
                    Fail(where, "node " + std::to_string(c) + " has more than one parent");
                parent[static_cast<std::size_t>(c)] = static_cast<int>(i);
            }
        }
        paths_.assign(n, {});
        for (std::size_t i = 0; i < n; ++i) {
            std::string path = NodeName(i);
            std::size_t depth = 0;
            for (int p = parent[i]; p != -1; p = parent[static_cast<std::size_t>(p)]) {
                // Without a cycle a node has fewer than n ancestors, so a longer walk proves one.
                // Two nodes that are each other's child fail at the third step, when depth 3
                // exceeds n = 2; without this check the walk would not end.
                if (++depth > n) Fail("nodes[" + std::to_string(i) + "]", "the node hierarchy has a cycle");
                path = NodeName(static_cast<std::size_t>(p)) + "/" + path;
            }
            paths_[i] = std::move(path);
        }
    }

    std::string NodeName(std::size_t i) const {
        const std::string& name = model_.nodes[i].name;
        return name.empty() ? "node" + std::to_string(i) : name;
    }

    AnimationClip ReadAnimation(std::size_t a) {
        const tinygltf::Animation& anim = model_.animations[a];
        AnimationClip clip;
        clip.name = anim.name.empty() ? "animation" + std::to_string(a) : anim.name;
        for (std::size_t c = 0; c < anim.channels.size(); ++c) {
            const tinygltf::AnimationChannel& ch = anim.channels[c];
            const std::string where =
                "animations[" + std::to_string(a) + "].channels[" + std::to_string(c) + "]";
            AnimationChannel out;
            if (ch.target_path == "translation")
                out.property = AnimatedProperty::Translation;
            else if (ch.target_path == "rotation")
                out.property = AnimatedProperty::Rotation;
            else if (ch.target_path == "scale")
                out.property = AnimatedProperty::Scale;
            else
                continue;                      // morph weights, extensions
            if (ch.target_node < 0) continue;  // targets of extensions
            // paths_ has one entry per node, so its size is the node count.
            if (static_cast<std::size_t>(ch.target_node) >= paths_.size())
                Fail(where, "no node " + std::to_string(ch.target_node));
            out.path = paths_[static_cast<std::size_t>(ch.target_node)];
            if (ch.sampler < 0 || static_cast<std::size_t>(ch.sampler) >= anim.samplers.size())
                Fail(where, "no sampler " + std::to_string(ch.sampler));
            const tinygltf::AnimationSampler& s = anim.samplers[static_cast<std::size_t>(ch.sampler)];
            const std::string samplerWhere =
                "animations[" + std::to_string(a) + "].samplers[" + std::to_string(ch.sampler) + "]";
            // STEP alone sets out.interpolation. LINEAR, a missing value and CUBICSPLINE leave it
            // at its default, and cubic affects just how the output values are picked.
            bool cubic = false;
            if (s.interpolation == "STEP")
                out.interpolation = KeyInterpolation::Step;
            else if (s.interpolation == "CUBICSPLINE")
                cubic = true;
            else if (!s.interpolation.empty() && s.interpolation != "LINEAR")
                Fail(samplerWhere, "unknown interpolation '" + s.interpolation + "'");

            out.times = ReadScalars(s.input, samplerWhere + ".input");
            for (std::size_t k = 1; k < out.times.size(); ++k)
                if (!(out.times[k] >= out.times[k - 1]))
                    Fail(samplerWhere + ".input", "key times are not ascending");
            // A rotation is a quaternion with four components; translation and scale have three,
            // which leaves w at 0.
            const int width = out.property == AnimatedProperty::Rotation ? 4 : 3;
            std::vector<Vec4> values = ReadVectors(
                s.output, width, out.property == AnimatedProperty::Rotation, samplerWhere + ".output");
            // A CUBICSPLINE key stores three entries: in-tangent, value, out-tangent. Two keys
            // therefore need 6 output entries, with the values at indices 1 and 4.
            const std::size_t perKey = cubic ? 3 : 1;
            if (values.size() != out.times.size() * perKey)
                Fail(samplerWhere + ".output", std::to_string(values.size()) + " values for " +
                                                   std::to_string(out.times.size()) + " key times");
            if (cubic) {
                for (std::size_t k = 0; k < out.times.size(); ++k) out.values.push_back(values[k * 3 + 1]);
            } else {
                out.values = std::move(values);
            }
            // The same mirror of X as the model loader applies to node placements (GltfLoader.h).
            for (Vec4& v : out.values) {
                // Mirroring X negates the x of a position, but the y and z of a quaternion; scales
                // stay as they are. Translation (1, 2, 3) becomes (-1, 2, 3), and a turn of +90
                // degrees about Y becomes -90 degrees.
                if (out.property == AnimatedProperty::Translation) v.x = -v.x;
                if (out.property == AnimatedProperty::Rotation) v = Vec4(v.x, -v.y, -v.z, v.w);
            }
            // The times ascend, so the last one is the channel's latest. The clip reaches to the
            // latest key of the channels it keeps: ends at 1.0 and 2.5 give at least 2.5. Skipped
            // channels do not stretch it.
            if (!out.times.empty()) clip.length = std::max(clip.length, out.times.back());
            clip.channels.push_back(std::move(out));
        }
        return clip;
    }

    // The bytes of an accessor's elements, checked against its buffer view and buffer.
    struct Elements {
        // Points into the model's buffer and owns nothing. When count is 0 it does not include the
        // accessor's offset and must not be read.
        const unsigned char* first = nullptr;
        std::size_t count = 0, stride = 0;
        int componentType = 0;
    };

    // Follows the index from accessor to buffer view to buffer and checks each link before using
    // it. Component does no range checks of its own and relies on this having passed.
    Elements Locate(int index, int components, const std::string& where) const {
        if (index < 0 || static_cast<std::size_t>(index) >= model_.accessors.size())
            Fail(where, "no accessor " + std::to_string(index));
        const tinygltf::Accessor& acc = model_.accessors[static_cast<std::size_t>(index)];
        const std::string accWhere = "accessors[" + std::to_string(index) + "]";
        if (acc.sparse.isSparse) Fail(accWhere, "sparse accessors are not supported");
        if (tinygltf::GetNumComponentsInType(static_cast<std::uint32_t>(acc.type)) != components)
            Fail(accWhere, "expected " + std::to_string(components) + " components per element");
        const int componentSize =
            tinygltf::GetComponentSizeInBytes(static_cast<std::uint32_t>(acc.componentType));
        if (componentSize <= 0) Fail(accWhere, "unknown component type");
        if (acc.bufferView < 0 || static_cast<std::size_t>(acc.bufferView) >= model_.bufferViews.size())
            Fail(accWhere, "no buffer view " + std::to_string(acc.bufferView));
        const tinygltf::BufferView& view = model_.bufferViews[static_cast<std::size_t>(acc.bufferView)];
        const std::string viewWhere = "bufferViews[" + std::to_string(acc.bufferView) + "]";
        if (view.buffer < 0 || static_cast<std::size_t>(view.buffer) >= model_.buffers.size())
            Fail(viewWhere, "no buffer " + std::to_string(view.buffer));
        const std::vector<unsigned char>& data = model_.buffers[static_cast<std::size_t>(view.buffer)].data;
        // Comparing against the remaining size instead of adding offset and length keeps huge
        // values from wrapping around; the first test ensures that the subtraction cannot go below
        // zero.
        if (view.byteOffset > data.size() || view.byteLength > data.size() - view.byteOffset)
            Fail(viewWhere, "lies outside its buffer");
        const std::size_t elementSize =
            static_cast<std::size_t>(componentSize) * static_cast<std::size_t>(components);
        // A byteStride of 0 means tightly packed elements, so three floats follow each other every
        // 12 bytes.
        const std::size_t stride = view.byteStride ? view.byteStride : elementSize;
        // elementSize is positive here, so this also rules out a stride of 0 in the division
        // below.
        if (stride < elementSize) Fail(viewWhere, "byte stride smaller than an element");
        Elements e{data.data() + view.byteOffset, acc.count, stride, acc.componentType};
        // Must precede the range test, where count - 1 would wrap around for an empty accessor.
        if (acc.count == 0) return e;
        // The last element needs its own size, not a full stride: two 12-byte elements at stride
        // 16 take 1 * 16 + 12 = 28 bytes. The division is tested before the product, so the
        // product cannot overflow for a huge count.
        if (acc.byteOffset > view.byteLength ||
            (acc.count - 1) > (view.byteLength - acc.byteOffset) / stride ||
            (acc.count - 1) * stride + elementSize > view.byteLength - acc.byteOffset)
            Fail(accWhere, "lies outside its buffer view");
        e.first += acc.byteOffset;
        return e;
    }

    // Integers are accepted just when normalised is true, and are then scaled to 0..1 or -1..1.
    // Other component types, such as unsigned int, end in Fail.
    float Component(const Elements& e, std::size_t element, int component, bool normalised,
                    const std::string& where) const {
        const unsigned char* p = e.first + element * e.stride;
        // The argument serves only to select T. The bytes are copied because they need not be
        // aligned for T.
        auto read = [p, component]<class T>(T) {
            T v;
            std::memcpy(&v, p + static_cast<std::size_t>(component) * sizeof(T), sizeof(T));
            return v;
        };
        switch (e.componentType) {
            case TINYGLTF_COMPONENT_TYPE_FLOAT:
                return read(float{});
            case TINYGLTF_COMPONENT_TYPE_BYTE:
                // Signed types have one more negative value than positive ones: -128 / 127 is
                // about -1.008, so the result is clamped to -1.
                if (normalised) return std::max(static_cast<float>(read(std::int8_t{})) / 127.0f, -1.0f);
                break;
            case TINYGLTF_COMPONENT_TYPE_UNSIGNED_BYTE:
                if (normalised) return static_cast<float>(read(std::uint8_t{})) / 255.0f;
                break;
            case TINYGLTF_COMPONENT_TYPE_SHORT:
                if (normalised) return std::max(static_cast<float>(read(std::int16_t{})) / 32767.0f, -1.0f);
                break;
            case TINYGLTF_COMPONENT_TYPE_UNSIGNED_SHORT:
                if (normalised) return static_cast<float>(read(std::uint16_t{})) / 65535.0f;
                break;
            default:
                break;
        }
        Fail(where, normalised ? "expected floats or normalised integers" : "expected floats");
    }

    std::vector<float> ReadScalars(int index, const std::string& where) const {
        const Elements e = Locate(index, 1, where);
        std::vector<float> out(e.count);
        // Passing false for normalised means key times have to be stored as floats.
        for (std::size_t i = 0; i < e.count; ++i) out[i] = Component(e, i, 0, false, where);
        return out;
    }

    std::vector<Vec4> ReadVectors(int index, int width, bool allowNormalised,
                                  const std::string& where) const {
        const Elements e = Locate(index, width, where);
        // Starts at zero, so components from width upwards stay 0.
        std::vector<Vec4> out(e.count, Vec4(0));
        for (std::size_t i = 0; i < e.count; ++i)
            for (int c = 0; c < width; ++c) out[i][c] = Component(e, i, c, allowNormalised, where);
        return out;
    }

    const tinygltf::Model& model_;
    std::string prefix_;
    std::vector<std::string> paths_;
};

// The callbacks keep a pointer to the access parameter, which lives until this function returns
// and so covers the whole parse.
AnimationClipSet Load(std::span<const std::uint8_t> bytes, const std::string& source, FileAccess access,
                      const std::string& baseDir) {
    const std::string prefix = source.empty() ? std::string() : source + ": ";
    // tinygltf takes the length as an unsigned int; this check keeps the cast below from cutting
    // it short.
    if (bytes.size() > UINT_MAX) throw DataError(prefix + "the file is too large");
    tinygltf::TinyGLTF loader;
    loader.SetImageLoader(&SkipImage, nullptr);
    loader.SetFsCallbacks(
        tinygltf::FsCallbacks{&FileExists, &ExpandFilePath, &ReadWholeFile, &RefuseWrite, &access});
    tinygltf::Model model;
    std::string err, warn;
    // The kind of file is told from its first four bytes, not from its extension. Input shorter
    // than that goes to the text parser, which reports the error.
    const bool binary = bytes.size() >= 4 && std::memcmp(bytes.data(), "glTF", 4) == 0;
    const auto size = static_cast<unsigned int>(bytes.size());
    const bool ok =
        binary ? loader.LoadBinaryFromMemory(&model, &err, &warn, bytes.data(), size, baseDir)
               : loader.LoadASCIIFromString(&model, &err, &warn, reinterpret_cast<const char*>(bytes.data()),
                                            size, baseDir);
    // The callbacks above end their messages with a newline, so trailing breaks and spaces are
    // trimmed before the text goes into the exception.
    if (!ok) {
        while (!err.empty() && (err.back() == '\n' || err.back() == ' ')) err.pop_back();
        throw DataError(prefix +
                        "not a usable glTF file: " + (err.empty() ? std::string("unknown error") : err));
    }
    return ClipReader(model, prefix).Read();
}

}  // namespace

AnimationClipSet LoadGltfClips(const std::string& path) {
    const std::string text = ReadDataFile(path);
    FileAccess access;
    std::error_code ec;
    // Made absolute first, so that a bare file name still has a parent folder, and canonical like
    // the paths Allows compares with it.
    fs::path folder = fs::weakly_canonical(fs::absolute(fs::path(path)).parent_path(), ec);
    // If the folder cannot be resolved, access stays without one: external files are then refused,
    // but embedded buffers still load.
    if (!ec) access.folder = folder;
    const auto* data = reinterpret_cast<const std::uint8_t*>(text.data());
    return Load({data, text.size()}, path, access, ec ? std::string() : folder.string());
}

AnimationClipSet LoadGltfClips(std::span<const std::uint8_t> bytes, const std::string& source) {
    // The default FileAccess has no folder, so Allows refuses each external file.
    return Load(bytes, source, FileAccess{}, std::string());
}

}  // namespace ew
