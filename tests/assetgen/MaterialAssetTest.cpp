// The "material" asset kind: members read into the Material, procedural skies over their defaults,
// textures read only from beside the file, and errors that name the member at fault.
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>

#include "platform/render/ImageAsset.h"
#include "platform/render/MaterialAsset.h"
#include "platform/render/PngFile.h"

namespace ew::test {
namespace {

namespace fs = std::filesystem;
using ::testing::HasSubstr;

// Each test gets a material folder with a valid texture in it, plus an image outside and a link to
// that image for the cases that must be refused.
class MaterialAssetTest : public ::testing::Test {
protected:
    // The process id in the name keeps test processes running side by side out of each other's
    // folders.
    MaterialAssetTest() : dir(fs::path(::testing::TempDir()) / ("ew_material_" + std::to_string(getpid()))) {
        fs::create_directories(dir / "textures");
        Image image;
        image.width = 2;
        image.height = 3;
        // Two columns by three rows of RGBA make 24 bytes. The image is not square and its pixels
        // all differ, so swapped sides or rows show up when it is read back.
        image.rgba = {255, 0, 0, 255, 0, 255, 0, 255, 0,   0,   255, 255,
                      9,   9, 9, 255, 1, 2,   3, 4,   200, 100, 50,  255};
        std::string error;
        EXPECT_TRUE(WritePng(image, dir / "textures" / "red.png", &error)) << error;
        // This is the same valid image one folder up, so a refusal can only come from where it
        // lies and not from what it holds.
        EXPECT_TRUE(
            WritePng(image, dir.parent_path() / ("ew_outside_" + std::to_string(getpid()) + ".png"), &error));
        // The link's own path stays within the folder while its target does not. Comparing path
        // text alone would let it through; the link has to be resolved first.
        fs::create_symlink(dir.parent_path() / ("ew_outside_" + std::to_string(getpid()) + ".png"),
                           dir / "textures" / "link.png");
    }
    ~MaterialAssetTest() override {
        fs::remove_all(dir);
        // Removing the folder takes away the link but leaves its target, which therefore needs its
        // own removal.
        fs::remove(dir.parent_path() / ("ew_outside_" + std::to_string(getpid()) + ".png"));
    }

    // Gives the DataError's message, or an empty string if the document parses, which then fails
    // the caller's substring check. Exceptions of other types pass through and fail the test.
    std::string ErrorOf(const Json& doc) {
        try {
            ParseMaterial(doc, "test.material.json", dir);
        } catch (const DataError& e) {
            return e.what();
        }
        return "";
    }

    fs::path dir;
};

TEST_F(MaterialAssetTest, ReadsEveryMemberAndTheTextureBesideTheFile) {
    // The colour has three numbers only; the check below expects the alpha to be filled in as 1.
    // Every other member differs from the default material, so a member that was skipped would be
    // noticed.
    const Json doc =
        Json::parse(R"({"format": 1, "name": "Planks", "shader": "Unlit", "color": [0.5, 0.25, 1],
        "renderMode": "Transparent", "cullBackFaces": false,
        "texture": {"path": "textures/red.png", "scale": [4, 2], "offset": [0.5, 0]},
        "floats": {"_Glow": 2.5}, "colors": {"_Tint": [0, 1, 0, 0.5]}})");
    const MaterialPtr m = ParseMaterial(doc, "test.material.json", dir);
    EXPECT_EQ(m->name, "Planks");
    EXPECT_EQ(m->shader, ShaderKind::Unlit);
    EXPECT_EQ(m->color, (Color{0.5f, 0.25f, 1, 1}));
    EXPECT_EQ(m->renderMode, RenderMode::Transparent);
    EXPECT_FALSE(m->cullBackFaces);
    ASSERT_TRUE(m->mainTexture);
    EXPECT_EQ(m->mainTexture->width, 2);
    EXPECT_EQ(m->mainTexture->height, 3);
    // Kept as its file until drawn; decoded, the second pixel of the first row is green.
    EXPECT_TRUE(m->mainTexture->rgba.empty());
    // A byte is found at (row * width + column) * 4 + channel. Row 0, column 1, green is byte 5,
    // which is 255; row 2, column 0, alpha is byte 19, which is 4. The low alpha must come back
    // unchanged.
    const std::vector<std::uint8_t> pixels = DecodeEncodedPixels(*m->mainTexture);
    ASSERT_EQ(pixels.size(), 2u * 3 * 4);
    EXPECT_EQ(pixels[(0 * 2 + 1) * 4 + 1], 255);
    EXPECT_EQ(pixels[(2 * 2 + 0) * 4 + 3], 4);
    EXPECT_EQ(m->mainTextureScale, Vec2(4, 2));
    EXPECT_EQ(m->mainTextureOffset, Vec2(0.5f, 0));
    EXPECT_FLOAT_EQ(m->GetFloat("_Glow"), 2.5f);
    EXPECT_EQ(m->GetColor("_Tint"), (Color{0, 1, 0, 0.5f}));
}

TEST_F(MaterialAssetTest, AnEmptyDocumentIsTheDefaultLitMaterial) {
    // Only the format number is given, so everything checked here comes from the defaults.
    const MaterialPtr m = ParseMaterial(Json::parse(R"({"format": 1})"), "plain", dir);
    EXPECT_EQ(m->shader, ShaderKind::Lit);
    EXPECT_EQ(m->renderMode, RenderMode::Opaque);
    EXPECT_EQ(m->mainTexture, nullptr);
}

TEST_F(MaterialAssetTest, ASkyTakesItsPropertiesOverTheProceduralDefaults) {
    // The untouched sky is the yardstick, so this test need not repeat the default numbers and
    // still holds when they are changed.
    const MaterialPtr defaults = Material::CreateProceduralSky();
    const Json doc = Json::parse(R"({"format": 1, "shader": "ProceduralSky", "floats": {"_Rotation": 45},
        "colors": {"_SkyColor": [0.1, 0.2, 0.3]}})");
    const MaterialPtr m = ParseMaterial(doc, "sky", dir);
    EXPECT_EQ(m->shader, ShaderKind::ProceduralSky);
    EXPECT_FLOAT_EQ(m->GetFloat("_Rotation"), 45);
    EXPECT_EQ(m->GetColor("_SkyColor"), (Color{0.1f, 0.2f, 0.3f, 1}));
    // What the file leaves out keeps the sky's own values.
    EXPECT_FLOAT_EQ(m->GetFloat("_Exposure"), defaults->GetFloat("_Exposure"));
    EXPECT_EQ(m->GetColor("_HorizonColor"), defaults->GetColor("_HorizonColor"));
}

TEST_F(MaterialAssetTest, ErrorsNameTheMemberAtFault) {
    // The path is relative to the material's folder, so one step up reaches the image the fixture
    // wrote there.
    const std::string outside = "../ew_outside_" + std::to_string(getpid()) + ".png";
    struct Case {
        std::string doc, message;
    };
    // Each document has a single fault, and the text expected is the part of the message that
    // points to it. Nested members are named with dots, as in "floats._X" and "texture.scale".
    for (const Case& c : std::vector<Case>{
             {R"({"format": 2})", "format"},
             {R"({"format": 1, "shader": "Metal"})", "shader: expected one of"},
             {R"({"format": 1, "renderMode": 3})", "renderMode"},
             {R"({"format": 1, "color": [1, 0]})", "color"},
             {R"({"format": 1, "floats": {"_X": "big"}})", "floats._X"},
             {R"({"format": 1, "texture": {"path": "textures/missing.png"}})", "cannot read"},
             {R"({"format": 1, "texture": {"path": ")" + outside + R"("}})", "leaves the material's folder"},
             {R"({"format": 1, "texture": {"path": "textures/link.png"}})", "leaves the material's folder"},
             {R"({"format": 1, "texture": {"path": "/etc/passwd"}})", "not a file beside"},
             {R"({"format": 1, "texture": {"path": "textures/red.png", "scale": 2}})", "texture.scale"},
         }) {
        SCOPED_TRACE(c.doc);
        EXPECT_THAT(ErrorOf(Json::parse(c.doc)), HasSubstr(c.message));
    }
}

TEST_F(MaterialAssetTest, ATextureNeedsTheMaterialsFolder) {
    const Json doc = Json::parse(R"({"format": 1, "texture": {"path": "textures/red.png"}})");
    // The texture exists, but without the folder argument there is nothing to resolve its relative
    // path against, so parsing throws.
    EXPECT_THROW(ParseMaterial(doc, "no folder"), DataError);
}

TEST_F(MaterialAssetTest, BytesThatAreNoPngAreRefused) {
    const AssetBytes bytes = {'n', 'o', 't', ' ', 'a', ' ', 'p', 'n', 'g'};
    try {
        ReadTexture(bytes, "bad.png");
        // Reached only when nothing was thrown. The handler below then checks that the message
        // carries the name given for the bytes.
        FAIL() << "decoded";
    } catch (const DataError& e) {
        EXPECT_THAT(e.what(), HasSubstr("bad.png"));
    }
}

}  // namespace
}  // namespace ew::test
