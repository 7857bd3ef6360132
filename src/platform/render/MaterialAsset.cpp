/*
 * Builds a Material from a JSON document and the PNG it may name. The asset kind works in two
 * steps: the bytes are parsed into Json first, then ParseMaterial turns that into a material once
 * the file's folder is known. Members left out keep the defaults of the chosen shader's material,
 * and values refused by the checks here end in a DataError that starts with the source name. The
 * texture is stored encoded, so its pixels are not decoded here.
 */
#include "platform/render/MaterialAsset.h"

#include <fstream>
#include <iterator>
#include <map>
#include <stdexcept>
#include <utility>

#include "platform/assets/AssetLoaderRegistry.h"
#include "platform/render/ImageAsset.h"

namespace ew {

namespace {

[[noreturn]] void Fail(const std::string& source, const std::string& what) {
    throw DataError(source + ": " + what);
}

// An absent member gives otherwise, while a value that is no string or not among the choices falls
// through to the error. The names come in map order, so a bad renderMode reports "expected one of
// Additive, Opaque, Transparent".
template <class T>
T Choice(const Json& doc, const char* member, const std::map<std::string, T>& choices, T otherwise,
         const std::string& source) {
    if (!doc.contains(member)) return otherwise;
    const Json& v = doc[member];
    if (v.is_string()) {
        const auto it = choices.find(v.get<std::string>());
        if (it != choices.end()) return it->second;
    }
    std::string names;
    for (const auto& [name, value] : choices) names += (names.empty() ? "" : ", ") + name;
    Fail(source, std::string(member) + ": expected one of " + names);
}

float Number(const Json& v, const std::string& source, const std::string& member) {
    if (!v.is_number()) Fail(source, member + ": expected a number");
    return v.get<float>();
}

Vec2 Pair(const Json& v, const std::string& source, const std::string& member) {
    if (!v.is_array() || v.size() != 2) Fail(source, member + ": expected [x, y]");
    return {Number(v[0], source, member), Number(v[1], source, member)};
}

Color ReadColor(const Json& v, const std::string& source, const std::string& member) {
    if (!v.is_array() || (v.size() != 3 && v.size() != 4))
        Fail(source, member + ": expected [r, g, b] or [r, g, b, a]");
    // Three numbers make an opaque colour: [1, 0, 0] becomes (1, 0, 0, 1).
    return {Number(v[0], source, member), Number(v[1], source, member), Number(v[2], source, member),
            v.size() == 4 ? Number(v[3], source, member) : 1.0f};
}

// The file a texture path names, if it lies in baseDir or below.
std::filesystem::path TextureFile(const std::filesystem::path& baseDir, const std::string& relative,
                                  const std::string& source) {
    const std::filesystem::path rel(relative);
    if (baseDir.empty() || relative.empty() || rel.is_absolute())
        Fail(source, "texture.path: '" + relative + "' is not a file beside the material");
    // Resolved with links followed, so neither ".." nor a link leads out of the folder.
    std::error_code ec;
    // weakly_canonical accepts a path whose end does not exist, so a missing file passes here and
    // is reported by ReadFile. With ec set, either call leaves target or inside empty, which the
    // test below refuses.
    const std::filesystem::path root = std::filesystem::weakly_canonical(baseDir, ec);
    std::filesystem::path target =
        ec ? std::filesystem::path() : std::filesystem::weakly_canonical(baseDir / rel, ec);
    const std::filesystem::path inside = ec ? std::filesystem::path() : target.lexically_relative(root);
    // Both paths are resolved, so a way out shows as a leading "..": from /m/mat, "../x.png"
    // resolves to /m/x.png and is refused, while "sub/../x.png" stays inside. The result is empty
    // when the two have no common root, such as different drives.
    if (inside.empty() || *inside.begin() == "..")
        Fail(source, "texture.path: '" + relative + "' leaves the material's folder");
    return target;
}

AssetBytes ReadFile(const std::filesystem::path& file, const std::string& source) {
    std::ifstream in(file, std::ios::binary);
    if (!in) Fail(source, "texture.path: cannot read '" + file.filename().string() + "'");
    // istreambuf_iterator reads raw characters without skipping whitespace, which would damage a
    // PNG. An empty file gives no bytes here and is refused when the size is read.
    return AssetBytes(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

}  // namespace

Image ReadTexture(AssetBytes bytes, const std::string& source) {
    try {
        // Only the header is checked at this point, so a file broken further on loads and fails
        // when its pixels are decoded.
        return ReadEncodedPngImage(std::move(bytes), source);
    } catch (const std::runtime_error& e) {
        throw DataError(e.what());  // it names the source already
    }
}

MaterialPtr ParseMaterial(const Json& doc, const std::string& source, const std::filesystem::path& baseDir) {
    if (!doc.is_object()) Fail(source, "expected a JSON object");
    // A missing format reads as 0 and is refused like a wrong one.
    if (doc.value("format", 0) != 1) Fail(source, "format: expected 1");
    const ShaderKind shader = Choice<ShaderKind>(doc, "shader",
                                                 {{"Lit", ShaderKind::Lit},
                                                  {"Unlit", ShaderKind::Unlit},
                                                  {"Ghost", ShaderKind::Ghost},
                                                  {"ProceduralSky", ShaderKind::ProceduralSky}},
                                                 ShaderKind::Lit, source);
    // The sky starts from its preset, so a document may override just some of its properties. A
    // ghost starts from plain Create, not CreateGhost, and so has no preset tint or name; it still
    // counts as blended through its shader.
    MaterialPtr material =
        shader == ShaderKind::ProceduralSky ? Material::CreateProceduralSky() : Material::Create(shader);
    if (doc.contains("name")) {
        if (!doc["name"].is_string()) Fail(source, "name: expected a string");
        material->name = doc["name"].get<std::string>();
    }
    if (doc.contains("color")) material->color = ReadColor(doc["color"], source, "color");
    // The current mode is the fallback, so leaving the member out changes nothing.
    material->renderMode = Choice<RenderMode>(doc, "renderMode",
                                              {{"Opaque", RenderMode::Opaque},
                                               {"Transparent", RenderMode::Transparent},
                                               {"Additive", RenderMode::Additive}},
                                              material->renderMode, source);
    if (doc.contains("cullBackFaces")) {
        if (!doc["cullBackFaces"].is_boolean()) Fail(source, "cullBackFaces: expected a bool");
        material->cullBackFaces = doc["cullBackFaces"].get<bool>();
    }
    if (doc.contains("texture")) {
        const Json& t = doc["texture"];
        if (!t.is_object() || !t.contains("path") || !t["path"].is_string())
            Fail(source, "texture: expected {\"path\": ...}");
        const std::filesystem::path file = TextureFile(baseDir, t["path"].get<std::string>(), source);
        // The source passed on names both the material and the picture, so a broken PNG can be
        // traced to the material using it.
        material->mainTexture = std::make_shared<const Image>(
            ReadTexture(ReadFile(file, source), source + ": texture " + file.filename().string()));
        if (t.contains("scale")) material->mainTextureScale = Pair(t["scale"], source, "texture.scale");
        if (t.contains("offset")) material->mainTextureOffset = Pair(t["offset"], source, "texture.offset");
    }
    if (doc.contains("floats")) {
        if (!doc["floats"].is_object()) Fail(source, "floats: expected an object");
        for (const auto& [name, value] : doc["floats"].items())
            material->SetFloat(name, Number(value, source, "floats." + name));
    }
    if (doc.contains("colors")) {
        if (!doc["colors"].is_object()) Fail(source, "colors: expected an object");
        // Runs after the "color" member is applied, so a "_Color" entry here replaces it.
        for (const auto& [name, value] : doc["colors"].items())
            material->SetColor(name, ReadColor(value, source, "colors." + name));
    }
    return material;
}

void RegisterMaterialAssetKind(AssetLoaderRegistry& kinds) {
    kinds.Add<Material, Json>(
        "material",
        [](AssetBytes bytes, const std::string& key) {
            // With exceptions switched off, bad JSON comes back as a discarded value, which the
            // next line turns into an error carrying the asset's key.
            Json doc = Json::parse(bytes.begin(), bytes.end(), nullptr, false);
            if (doc.is_discarded()) Fail(key, "not valid JSON");
            return std::make_shared<Json>(std::move(doc));
        },
        [](Json& doc, const AssetFinishContext& context) {
            // The texture is read here because only the main-thread step knows the file's folder.
            return ParseMaterial(doc, context.key, std::filesystem::path(context.path).parent_path());
        });
}

}  // namespace ew
