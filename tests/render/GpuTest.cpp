// Drawing through GL into an offscreen framebuffer: what ends up in the pixels. Needs a GL context
// (a display, or SDL's offscreen video); skipped without one.
#include <gtest/gtest.h>

#include "RenderTestWorld.h"
#include "assetgen/pictures/PngEncoder.h"
#include "platform/render/ImageAsset.h"
#include "platform/render/Light.h"
#include "platform/render/LineRenderer.h"
#include "platform/render/PostProcessVolume.h"
#include "platform/render/Window.h"
#include "platform/ui/UiDrawList.h"

namespace ew::test {
namespace {

// The framebuffer and the screen have this same size, so one UI unit is one pixel of the captured
// image. The centre the tests sample is (45, 80).
constexpr int kWidth = 90, kHeight = 160;

// Holds the window whose GL context the renderer draws with, and the camera the tests adjust. A
// test places objects, captures a frame and compares pixels.
class Gpu : public RenderTestWorld {
protected:
    // GTEST_SKIP returns from here and the test body is not run, so the lines after the catch can
    // rely on a working device. TearDown still runs after a skip, possibly with no window;
    // resetting an empty pointer does nothing.
    void SetUp() override {
        try {
            window = std::make_unique<Window>(WindowOptions{"render test", 32, 32, true});
            auto gpu = std::make_unique<GlDevice>(window->api());
            // Pixels are read from this target and not from the window, which is why a 32 by 32
            // window is enough for 90 by 160 pictures.
            gpu->UseOffscreenTarget(kWidth, kHeight);
            renderer->AttachGpu(std::move(gpu));
        } catch (const std::exception& e) {
            GTEST_SKIP() << "no GL context here: " << e.what();
        }
        renderer->SetScreenSize({kWidth, kHeight}, {kWidth, kHeight});
        // From z = -3 the camera looks along +Z, so an object at the origin is three units in
        // front of it. The world owns the camera, and the pointer is valid until TearDown.
        camera = &CameraAt({0, 0, -3});
        camera->clearFlags = CameraClearFlags::SolidColor;
        camera->backgroundColor = {0, 0, 0, 1};
    }
    // Members of this class are destroyed before those of its base, so without this explicit order
    // the window and its context would go before the world.
    void TearDown() override {
        world.reset();  // the GPU's objects go while the context is there
        window.reset();
    }
    // Draws a new frame at each call, so changes made between two calls show in the second. A
    // failed capture is reported with the renderer's error and gives an empty image, on which the
    // size checks also fail.
    Image Capture() {
        std::string error;
        auto image = renderer->Capture(*world, &error);
        EXPECT_TRUE(image) << error;
        return image ? *image : Image{};
    }
    // Row 0 is the top of the picture. Alpha is dropped, and the channels become int so that they
    // print as numbers and can be added without wrapping at 255.
    static std::array<int, 3> At(const Image& image, int x, int y) {
        const std::uint8_t* p = image.Pixel(x, y);
        return {p[0], p[1], p[2]};
    }
    // Unlit surfaces take nothing from lights or ambient, so tests can expect their exact colour.
    // The reference is returned for further changes before the first capture.
    MeshRenderer& Unlit(const std::string& name, PrimitiveType type, Vec3 position, Color color) {
        MeshRenderer& r = *MeshObject(name, type, position).GetComponent<MeshRenderer>();
        r.shader = ShaderKind::Unlit;
        r.color = color;
        return r;
    }

    std::unique_ptr<Window> window;
    Camera* camera = nullptr;
};

TEST_F(Gpu, AnOpaqueCubeCoversTheCentreOverTheBackground) {
    Unlit("Cube", PrimitiveType::Cube, {0, 0, 0}, {1, 0, 0, 1});
    const Image image = Capture();
    ASSERT_EQ(image.width, kWidth);
    ASSERT_EQ(image.height, kHeight);
    EXPECT_EQ(At(image, kWidth / 2, kHeight / 2), (std::array<int, 3>{255, 0, 0}));
    // The corner pixel lies outside the cube and shows the background.
    EXPECT_EQ(At(image, 1, 1), (std::array<int, 3>{0, 0, 0}));
    EXPECT_EQ(renderer->stats().drawCalls, 1);
    // Six faces of two triangles each, sent in one draw call.
    EXPECT_EQ(renderer->stats().triangles, 12);
}

TEST_F(Gpu, TheNearerOpaqueObjectWinsWhateverTheDrawOrder) {
    // The blue cube is five units from the camera and the green one three, both on the view axis,
    // so they compete for the centre pixel.
    Unlit("Far", PrimitiveType::Cube, {0, 0, 2}, {0, 0, 1, 1});
    Unlit("Near", PrimitiveType::Cube, {0, 0, 0}, {0, 1, 0, 1});
    EXPECT_EQ(At(Capture(), kWidth / 2, kHeight / 2), (std::array<int, 3>{0, 255, 0}));
}

TEST_F(Gpu, HalfTransparentWhiteOverBlackIsGrey) {
    MeshRenderer& r = Unlit("Glass", PrimitiveType::Quad, {0, 0, 0}, {1, 1, 1, 0.5f});
    r.renderMode = RenderMode::Transparent;
    const auto c = At(Capture(), kWidth / 2, kHeight / 2);
    // Half of 255 over black is 127.5. The tolerance allows for rounding in the blend.
    EXPECT_NEAR(c[0], 128, 2);
}

TEST_F(Gpu, TheDirectionalLightLightsAndCanBeSwitchedOff) {
    // No shader is set, so the quad keeps the lit default that this test needs.
    MeshObject("Lit", PrimitiveType::Quad, {0, 0, 0});  // faces the camera (-Z)
    renderer->SetAmbientLight({0.2f, 0.2f, 0.2f, 1});
    GameObject& go = world->CreateGameObject("Sun");  // shines along +Z, onto the quad's face
    Light& light = go.AddComponent<Light>();
    light.color = {1, 1, 1, 1};
    const int on = At(Capture(), kWidth / 2, kHeight / 2)[0];
    // The light is switched off between two captures of the same scene, so the difference in
    // brightness is the light's alone.
    light.SetEnabled(false);
    const int off = At(Capture(), kWidth / 2, kHeight / 2)[0];
    // 0.2 of 255 is 51 on a white surface.
    EXPECT_NEAR(off, 51, 3);  // ambient only
    EXPECT_GT(on, 240);
}

// Untextured surfaces draw with programs of their own that fetch no texture; they must shade exactly
// as the textured ones do with an all-white texture.
TEST_F(Gpu, AWhiteTextureChangesNoShaderKindsColour) {
    const auto flat = [](std::uint8_t value) {
        auto image = std::make_shared<Image>();
        image->width = image->height = 2;
        // Two by two pixels of four bytes make 16. Alpha gets the value too, so the black texture
        // is also fully transparent.
        image->rgba.assign(16, value);
        return image;
    };
    const ImagePtr white = flat(255), black = flat(0);
    renderer->SetAmbientLight({0.2f, 0.1f, 0.3f, 1});
    GameObject& sun = world->CreateGameObject("Sun");
    sun.transform().SetEulerAngles({20, 10, 0});  // off the quad's normal: diffuse and specular both vary
    sun.AddComponent<Light>().color = {1, 0.9f, 0.8f, 1};
    // A coloured background takes part in the blended cases, so a difference in alpha would show
    // as well.
    camera->backgroundColor = {0.1f, 0.2f, 0.1f, 1};
    const struct {
        ShaderKind shader;
        RenderMode mode;
    } cases[] = {{ShaderKind::Lit, RenderMode::Opaque},
                 {ShaderKind::Lit, RenderMode::Transparent},
                 {ShaderKind::Unlit, RenderMode::Opaque},
                 {ShaderKind::Ghost, RenderMode::Transparent}};
    GameObject& go = MeshObject("Surface", PrimitiveType::Quad, {0, 0, 0});
    go.transform().SetEulerAngles({0, 25, 0});
    go.transform().SetLocalScale({2, 2, 2});
    // The renderer's own copy stays the same object through the loop, so changing it in place
    // reaches the next capture.
    Material& m = go.GetComponent<MeshRenderer>()->material();
    for (const auto& c : cases) {
        // The trace joins both values in one number: the tens are the shader, the last digit the
        // render mode.
        SCOPED_TRACE(static_cast<int>(c.shader) * 10 + static_cast<int>(c.mode));
        m.mainTexture = nullptr;
        m.shader = c.shader;
        m.renderMode = c.mode;
        m.color = {0.9f, 0.5f, 0.3f, 0.6f};
        const Image plain = Capture();
        m.mainTexture = white;
        const Image textured = Capture();
        m.mainTexture = black;
        const Image dark = Capture();
        // The points are (45, 80), (30, 80) and (60, 53). With the quad turned and the light at an
        // angle, shading that varies over the surface is compared in more than one place.
        for (const auto& [x, y] : {std::pair{kWidth / 2, kHeight / 2}, std::pair{kWidth / 3, kHeight / 2},
                                   std::pair{2 * kWidth / 3, kHeight / 3}}) {
            // One step of difference is allowed for rounding between the two programs.
            for (int ch = 0; ch < 3; ++ch) EXPECT_NEAR(At(plain, x, y)[ch], At(textured, x, y)[ch], 1) << x << "," << y;
            // Without this check a renderer that ignored textures would pass, since plain and
            // white would agree anyway.
            EXPECT_NE(At(plain, x, y), At(dark, x, y)) << "the texture is not sampled at " << x << "," << y;
        }
        EXPECT_NE(At(plain, kWidth / 2, kHeight / 2), (std::array<int, 3>{25, 51, 25})) << "nothing drawn";
    }
}

// The glyph atlas has no mipmaps: drawn smaller than its size it must still be sampled (a mipmap filter
// on a texture without its levels reads black).
TEST_F(Gpu, AnImageWithoutMipmapsShowsWhenDrawnSmall) {
    auto image = std::make_shared<Image>();
    image->width = image->height = 64;
    image->rgba.resize(64 * 64 * 4);
    // resize leaves zeros; setting red and alpha of each pixel makes the image opaque red.
    for (std::size_t i = 0; i < image->rgba.size(); i += 4) image->rgba[i] = image->rgba[i + 3] = 255;
    image->mipmaps = false;
    UiDrawList ui;
    const Color white{1, 1, 1, 1};
    // 64 texels fall on 8 pixels, eight to one, so the filter for shrinking is the one in use.
    ui.vertices = {{{0, 0}, {0, 0}, white}, {{8, 0}, {1, 0}, white}, {{8, 8}, {1, 1}, white}, {{0, 8}, {0, 1}, white}};
    ui.indices = {0, 1, 2, 0, 2, 3};
    ui.commands = {UiDrawCommand{image, 0, 6}};
    // The source hands out a pointer to the local list, so the list must outlive the captures.
    // Later edits to it are seen without setting the source again.
    renderer->SetUiSource([&ui] { return &ui; });
    EXPECT_EQ(At(Capture(), 4, 4), (std::array<int, 3>{255, 0, 0}));
}

TEST_F(Gpu, UiIsDrawnLastInWindowPixelsFromTheTopLeft) {
    Unlit("Cube", PrimitiveType::Cube, {0, 0, 0}, {1, 0, 0, 1});
    UiDrawList ui;
    const Color green{0, 1, 0, 1};
    // A rectangle 30 wide and 20 high in the corner at (0, 0), as two triangles. The texture
    // coordinates have no effect here because the commands carry no image.
    ui.vertices = {{{0, 0}, {0, 0}, green},
                   {{30, 0}, {1, 0}, green},
                   {{30, 20}, {1, 1}, green},
                   {{0, 20}, {0, 1}, green}};
    ui.indices = {0, 1, 2, 0, 2, 3};
    // There are six indices; the second command starts at 4 and asks for 100. The frame must still
    // come out with the rectangle and the scene intact.
    ui.commands = {UiDrawCommand{nullptr, 0, 6},
                   UiDrawCommand{nullptr, 4, 100}};  // the second reaches past the end
    renderer->SetUiSource([&ui] { return &ui; });
    const Image image = Capture();
    EXPECT_EQ(At(image, 5, 5), (std::array<int, 3>{0, 255, 0}));                     // top-left
    EXPECT_EQ(At(image, 5, kHeight - 5), (std::array<int, 3>{0, 0, 0}));             // not bottom-left
    EXPECT_EQ(At(image, kWidth / 2, kHeight / 2), (std::array<int, 3>{255, 0, 0}));  // scene still there
}

TEST_F(Gpu, ChangedImagesAreUploadedAgainByRevision) {
    auto image = std::make_shared<Image>();
    image->width = image->height = 1;
    image->rgba = {255, 0, 0, 255};
    UiDrawList ui;
    const Color white{1, 1, 1, 1};
    // The triangle covers the upper right half of the screen. The sampled pixel (85, 5) is well
    // inside it: at that height the slanted edge is near x = 3.
    ui.vertices = {{{0, 0}, {0, 0}, white}, {{kWidth, 0}, {1, 0}, white}, {{kWidth, kHeight}, {1, 1}, white}};
    ui.indices = {0, 1, 2};
    ui.commands = {UiDrawCommand{image, 0, 3}};
    renderer->SetUiSource([&ui] { return &ui; });
    EXPECT_EQ(At(Capture(), kWidth - 5, 5), (std::array<int, 3>{255, 0, 0}));
    image->rgba = {0, 0, 255, 255};
    // The image is the same object with new pixels, so its address tells nothing. Code that edits
    // an image in place must raise the revision for the change to reach the GPU.
    ++image->revision;
    EXPECT_EQ(At(Capture(), kWidth - 5, 5), (std::array<int, 3>{0, 0, 255}));
}

// A picture that keeps its PNG is decoded for its upload alone: it draws as the decoded pixels do,
// and its pixels are not kept beside the GPU's copy. One whose data is broken past a good header
// draws as the plain colour of an image without a picture, said once in the log with its name.
TEST_F(Gpu, AnEncodedPictureIsDecodedForItsUploadAndABrokenOneDrawsPlain) {
    // Left half red, right half blue: the texture is really sampled, not one colour of it.
    std::vector<std::uint8_t> rgba;
    // i % 8 is the column: 0 to 3 are red and 4 to 7 blue, in both rows.
    for (int i = 0; i < 8 * 2; ++i)
        rgba.insert(rgba.end(), {static_cast<std::uint8_t>(i % 8 < 4 ? 255 : 0), 0,
                                 static_cast<std::uint8_t>(i % 8 < 4 ? 0 : 255), 255});
    const std::vector<std::uint8_t> png = assetgen::EncodePng(8, 2, rgba);
    std::vector<std::uint8_t> broken = png;
    const auto data = std::search(broken.begin(), broken.end(), std::begin("IDAT"), std::end("IDAT") - 1);
    ASSERT_NE(data, broken.end());
    // Two 0xff bytes are no valid zlib header, while the size at the start of the PNG stays
    // readable. Reading the header therefore succeeds and the failure comes when the pixels are
    // decoded.
    std::fill(data + 4, data + 6, std::uint8_t{0xff});  // the zlib header

    UiDrawList ui;
    const Color white{1, 1, 1, 1};
    ui.vertices = {{{0, 0}, {0, 0}, white},
                   {{kWidth, 0}, {1, 0}, white},
                   {{kWidth, kHeight}, {1, 1}, white},
                   {{0, kHeight}, {0, 1}, white}};
    ui.indices = {0, 1, 2, 0, 2, 3};
    renderer->SetUiSource([&ui] { return &ui; });
    // Puts the picture on a quad over the whole screen and captures it. The command keeps the
    // image alive during the capture, and replacing the list drops the one before.
    const auto drawn = [&](ImagePtr image) {
        ui.commands = {UiDrawCommand{std::move(image), 0, 6}};
        return Capture();
    };

    auto decoded = std::make_shared<Image>(DecodePngImage(png, "Picture/Halves"));
    const Image expected = drawn(decoded);
    // The samples are at x = 22 and x = 67, on either side of the colour change at 45.
    EXPECT_EQ(At(expected, kWidth / 4, kHeight / 2), (std::array<int, 3>{255, 0, 0}));
    EXPECT_EQ(At(expected, 3 * kWidth / 4, kHeight / 2), (std::array<int, 3>{0, 0, 255}));
    const ImagePtr plain = nullptr;
    // The same quad without an image is what the broken picture must look like.
    const Image plainColour = drawn(plain);

    auto encoded = std::make_shared<const Image>(ReadEncodedPngImage(png, "Picture/Halves"));
    EXPECT_EQ(drawn(encoded).rgba, expected.rgba);
    EXPECT_EQ(drawn(encoded).rgba, expected.rgba) << "the second frame, from the GPU's copy";
    // Looked at after two draws: the decoded pixels must not have been stored in the image.
    EXPECT_TRUE(encoded->rgba.empty());
    EXPECT_TRUE(world->logLines().empty());

    auto bad = std::make_shared<const Image>(ReadEncodedPngImage(broken, "Picture/Garbled"));
    EXPECT_EQ(drawn(bad).rgba, plainColour.rgba);
    EXPECT_EQ(drawn(bad).rgba, plainColour.rgba);
    // Two frames were drawn with the broken picture but one line is expected: the failure is
    // remembered and not reported again.
    ASSERT_EQ(world->logLines().size(), 1u);
    EXPECT_NE(world->logLines()[0].find("Picture/Garbled"), std::string::npos) << world->logLines()[0];
}

TEST_F(Gpu, VignetteShadesTheCornersAndLeavesTheCentre) {
    camera->backgroundColor = {1, 1, 1, 1};
    auto& volume = world->CreateGameObject("Post").AddComponent<PostProcessVolume>();
    // Taken with the volume already present but its vignette not yet enabled, so it also shows
    // that the volume alone changes nothing.
    const Image clear = Capture();
    volume.vignetteEnabled = true;
    volume.vignetteColor = {1, 0, 0, 1};
    volume.vignetteIntensity = 0.65f;
    const Image shaded = Capture();
    EXPECT_EQ(At(clear, 0, 0), (std::array<int, 3>{255, 255, 255}));
    EXPECT_EQ(At(shaded, kWidth / 2, kHeight / 2), (std::array<int, 3>{255, 255, 255}));
    const auto corner = At(shaded, 0, 0);
    // Shading white towards red keeps the red channel full and lowers the others, so green shows
    // the strength of the effect.
    EXPECT_EQ(corner[0], 255);
    EXPECT_LT(corner[1], 160);  // towards red
    volume.SetEnabled(false);
    EXPECT_EQ(At(Capture(), 0, 0), (std::array<int, 3>{255, 255, 255}));
}

TEST_F(Gpu, TheSkyTurnsWithItsRotationProperty) {
    camera->clearFlags = CameraClearFlags::Skybox;
    camera->transform().SetEulerAngles({-5, 0, 0});  // towards the horizon, where the bands are
    renderer->SetSkybox(Material::CreateProceduralSky());
    const Image a = Capture();
    // Two captures with nothing changed must be identical; otherwise the difference after the turn
    // below would prove nothing.
    EXPECT_EQ(Capture().rgba, a.rgba);
    renderer->skybox()->SetFloat("_Rotation", 40);
    EXPECT_NE(Capture().rgba, a.rgba);
    camera->clearFlags = CameraClearFlags::SolidColor;
    // The sky material is still set, but with a solid colour as clear mode it must not be drawn.
    EXPECT_EQ(At(Capture(), 3, 3), (std::array<int, 3>{0, 0, 0}));
}

TEST_F(Gpu, TheSunShowsWhereTheCameraLooksAtItAndTheSkyStaysBehindObjects) {
    camera->clearFlags = CameraClearFlags::Skybox;
    // The sun's direction in the sky's frame is (0.35, 0.3, 1): yaw 19.3 degrees, pitch 15.8 up.
    camera->transform().SetEulerAngles({-15.8f, 19.3f, 0});
    renderer->SetSkybox(Material::CreateProceduralSky());
    // The yaw is atan(0.35 / 1) and the pitch atan(0.3 / 1.06), 1.06 being the length of the
    // horizontal part. A negative X angle looks up, so the sun lands on the centre pixel.
    const auto sun = At(Capture(), kWidth / 2, kHeight / 2);
    EXPECT_GE(sun[0], 250);
    EXPECT_GE(sun[1], 250);
    // Pixel (2, 157) is in the lower left corner, far from the sun. The sums of the three channels
    // are compared, so the sky's tint matters less than its brightness.
    const auto away = At(Capture(), 2, kHeight - 3);
    EXPECT_LT(away[0] + away[1] + away[2], sun[0] + sun[1] + sun[2] - 60);
    renderer->skybox()->SetFloat("_Rotation", 180);  // the sun is behind the camera now
    const auto turned = At(Capture(), kWidth / 2, kHeight / 2);
    // A white pixel sums to 765, so 700 rules out the sun's disc without fixing the sky's colour.
    EXPECT_LT(turned[0] + turned[1] + turned[2], 700);

    camera->transform().SetEulerAngles({0, 0, 0});
    Unlit("Cube", PrimitiveType::Cube, {0, 0, 0}, {1, 0, 0, 1});
    // Pure red means that the sky did not paint over the cube, nor mix with it.
    EXPECT_EQ(At(Capture(), kWidth / 2, kHeight / 2), (std::array<int, 3>{255, 0, 0}));
}

TEST_F(Gpu, NothingClearedKeepsThePreviousPicture) {
    MeshRenderer& cube = Unlit("Cube", PrimitiveType::Cube, {0, 0, 0}, {1, 0, 0, 1});
    // The result is not needed; this frame puts the cube into the framebuffer. With the cube then
    // disabled, red at the centre can come from nowhere else.
    Capture();
    cube.SetEnabled(false);
    camera->clearFlags = CameraClearFlags::Nothing;
    EXPECT_EQ(At(Capture(), kWidth / 2, kHeight / 2), (std::array<int, 3>{255, 0, 0}));
}

TEST_F(Gpu, ALineAcrossTheViewShowsWhateverItsRenderMode) {
    GameObject& go = world->CreateGameObject("Beam");
    auto& line = go.AddComponent<LineRenderer>();
    // The line crosses the view five units from the camera and reaches past both sides. Its width
    // of 0.3 is small enough to leave the top of the picture black.
    line.positions = {{-5, 0, 2}, {5, 0, 2}};
    line.startWidth = line.endWidth = 0.3f;
    line.color = {0, 1, 0, 1};
    for (const RenderMode mode : {RenderMode::Transparent, RenderMode::Opaque}) {
        // The line's own material is changed in place, so both passes draw the same line and
        // differ in the render mode alone.
        line.material().renderMode = mode;  // an opaque line is drawn in the opaque queue
        const Image image = Capture();
        EXPECT_GT(At(image, kWidth / 2, kHeight / 2)[1], 200) << static_cast<int>(mode);
        EXPECT_EQ(At(image, kWidth / 2, 5), (std::array<int, 3>{0, 0, 0})) << static_cast<int>(mode);
    }
}

}  // namespace
}  // namespace ew::test
