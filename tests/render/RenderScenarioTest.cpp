// The renderer in scripted headless runs: tap_object through the main camera, screenshot steps,
// and the demo scene.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <random>
#include <vector>

#include "app/Application.h"
#include "app/ScenarioRunner.h"
#include "assetgen/pictures/PngEncoder.h"
#include "platform/assets/AssetCatalogue.h"
#include "platform/core/World.h"
#include "platform/input/Input.h"
#include "platform/render/ImageAsset.h"
#include "platform/render/ModelInstance.h"
#include "platform/render/ParticleSystem.h"
#include "platform/render/Renderer.h"

namespace ew {
namespace {

// Logs where the pointer goes down, in Input's pixels (origin bottom-left).
class PointerProbe : public Component {
public:
    // Writes a line in frames where the pointer goes down and otherwise does nothing. Rounding to
    // whole pixels makes the text predictable, so a test can look for it in the run's report.
    void Update() override {
        const Input& input = *world().GetSystem<Input>();
        if (!input.GetPointerDown()) return;
        const Vec2 p = input.PointerPosition();
        world().Log("down " + std::to_string(std::lround(p.x)) + " " + std::to_string(std::lround(p.y)));
    }
};

// A camera at the origin looking along +Z (60 degrees high) and a target halfway up the view.
constexpr const char* kTapScene = R"({"format": 1, "objects": [
    {"name": "Cam", "tag": "MainCamera", "components": [{"type": "Camera"}]},
    {"name": "Probe", "components": [{"type": "PointerProbe"}]},
    {"name": "Stage", "children": [
      {"name": "Target", "transform": {"position": [0, 2.886751, 10]}}]}]})";

// Sets up an application for the scenario and runs it to the end. The probe type and the Tap scene
// are registered before the run, because the runner opens the scene by name and that scene names
// the PointerProbe component. The application is gone on return, so callers see just the result.
ScenarioResult Play(const Scenario& sc) {
    Application app(Application::HeadlessOptions(sc, std::nullopt));
    app.registry().Register<PointerProbe>("PointerProbe");
    app.world().scenes().AddBuiltin("Tap", kTapScene);
    ScenarioRunner runner(app);
    return runner.Run(sc);
}

ScenarioResult Play(const std::string& json) {
    return Play(Scenario::Parse(Json::parse(json), "render.json"));
}

// Looks for the text anywhere within a log line, so whatever else the line holds does not matter.
bool LogHas(const ScenarioResult& r, const std::string& text) {
    for (const auto& line : r.report["log"])
        if (line.get<std::string>().find(text) != std::string::npos) return true;
    return false;
}

TEST(RenderScenario, TapObjectTapsWhereTheCameraShowsTheObject) {
    // At distance 10 a 60 degree view reaches 10 * tan(30) = 5.7735 above its centre, and the
    // target's y of 2.886751 is half of that. On a 1080 by 1920 screen this is x = 540 and y = 960
    // + 480 = 1440 from the bottom.
    const ScenarioResult r = Play(R"({"scene": "Tap", "steps": [{"tap_object": "Stage/Target"}]})");
    ASSERT_TRUE(r.passed) << r.message;
    // Halfway up a 1920-pixel screen from the centre: 480 from the top, 1440 from the bottom.
    EXPECT_TRUE(LogHas(r, "down 540 1440")) << r.report.dump();
}

TEST(RenderScenario, TapObjectFailsTheStepForAMissingObject) {
    const ScenarioResult r = Play(R"({"scene": "Tap", "steps": [{"tap_object": "Stage/Nobody"}]})");
    // A step that cannot be carried out makes the result fail with a message; it does not throw
    // out of Run.
    EXPECT_FALSE(r.passed);
    EXPECT_NE(r.message.find("no active object at 'Stage/Nobody'"), std::string::npos) << r.message;
}

TEST(RenderScenario, ScreenshotStepParsesAndNamesItself) {
    const Scenario sc =
        Scenario::Parse(Json::parse(R"({"scene": "Tap", "steps": [{"screenshot": "a.png"}]})"), "x");
    ASSERT_EQ(sc.steps.size(), 1u);
    EXPECT_EQ(std::get<step::Screenshot>(sc.steps[0]).path, "a.png");
    EXPECT_EQ(DescribeStep(0, sc.steps[0]), "steps[0] (screenshot)");
    // A path that is not a string is refused while parsing, before any application exists.
    EXPECT_THROW(Scenario::Parse(Json::parse(R"({"scene": "Tap", "steps": [{"screenshot": 3}]})"), "x"),
                 ScenarioError);
}

TEST(RenderScenario, ScreenshotStepWritesAPngOfTheScenarioScreen) {
    std::random_device entropy;
    // The random suffix keeps runs that share the temporary directory from writing into each
    // other's folders.
    const auto folder = std::filesystem::temp_directory_path() / ("ew-shot-" + std::to_string(entropy()));
    std::filesystem::create_directories(folder);
    // The stream is a temporary that closes at the end of the statement, so the file is complete
    // on disk before Load reads it.
    std::ofstream(folder / "render.json")
        << R"({"scene": "Demo", "steps": [{"frames": 3}, {"screenshot": "demo.png"}]})";
    const ScenarioResult r =
        Play(Scenario::Load(folder / "render.json"));  // the PNG's path is the file's folder's
    // On a machine without GL the screenshot step fails with this message and the test is skipped.
    // Any other failure falls through to the assertion below. The folder is removed first because
    // GTEST_SKIP returns from the test.
    if (!r.passed && r.message.find("screenshots need GL") != std::string::npos) {
        std::filesystem::remove_all(folder);
        GTEST_SKIP() << r.message;
    }
    ASSERT_TRUE(r.passed) << r.message;
    std::ifstream png(folder / "demo.png", std::ios::binary);
    // The first 24 bytes of a PNG are the 8-byte signature, the length and type of the header
    // chunk at 4 bytes apiece, then the width at offset 16 and the height at offset 20.
    unsigned char header[24] = {};
    png.read(reinterpret_cast<char*>(header), sizeof header);
    // A file that is missing or shorter than 24 bytes leaves the stream in a failed state.
    ASSERT_TRUE(png) << "no PNG written";
    EXPECT_EQ(std::string(reinterpret_cast<char*>(header + 1), 3), "PNG");
    // PNG stores its integers with the highest byte first: 00 00 04 38 is 4 * 256 + 56 = 1080.
    const auto be32 = [&](int at) {
        return (header[at] << 24) | (header[at + 1] << 16) | (header[at + 2] << 8) | header[at + 3];
    };
    EXPECT_EQ(be32(16), 1080);
    EXPECT_EQ(be32(20), 1920);
    std::filesystem::remove_all(folder);
}

// Pictures load with their files kept and are decoded when first drawn: a good one shows its
// pixels, one whose data is garbled past a good header shows its plain colour, and the log names it
// once however often it is drawn.
TEST(RenderScenario, AGarbledPictureIsNamedOnceInTheLogAndDrawnAsItsPlainColour) {
    std::random_device entropy;
    const auto folder = std::filesystem::temp_directory_path() / ("ew-garbled-" + std::to_string(entropy()));
    std::filesystem::create_directories(folder);
    std::vector<std::uint8_t> red(16);
    // Four RGBA pixels, with red and alpha set to 255 and green and blue left at 0: opaque red.
    for (std::size_t i = 0; i < red.size(); i += 4) red[i] = red[i + 3] = 255;
    const std::vector<std::uint8_t> good = assetgen::EncodePng(2, 2, red);
    std::vector<std::uint8_t> garbled = good;
    const auto data = std::search(garbled.begin(), garbled.end(), std::begin("IDAT"), std::end("IDAT") - 1);
    ASSERT_NE(data, garbled.end());
    // The chunk's data follows its four-letter type, so these are its first two bytes. The size in
    // the picture's header is untouched, so the damage shows up when the pixels are decoded.
    std::fill(data + 4, data + 6, std::uint8_t{0xff});  // the zlib header
    // Binary mode matters here: text mode would change newline bytes on some platforms.
    std::ofstream(folder / "good.png", std::ios::binary)
        .write(reinterpret_cast<const char*>(good.data()), static_cast<std::streamsize>(good.size()));
    std::ofstream(folder / "garbled.png", std::ios::binary)
        .write(reinterpret_cast<const char*>(garbled.data()), static_cast<std::streamsize>(garbled.size()));
    std::ofstream(folder / "pictures.json") << R"({"format": 1, "assets": [
        {"key": "Test/Good", "path": "good.png", "kind": "image"},
        {"key": "Test/Garbled", "path": "garbled.png", "kind": "image"}]})";
    // Two screenshots with frames between them mean the garbled picture is drawn repeatedly, which
    // gives a repeated log line the chance to appear.
    std::ofstream(folder / "render.json") << R"({"scene": "Pictures", "steps": [{"frames": 3},
        {"screenshot": "first.png"}, {"frames": 2}, {"screenshot": "second.png"}]})";

    const Scenario sc = Scenario::Load(folder / "render.json");
    // Built here and not through Play, because the manifest and the scene must be added to this
    // application before the run.
    Application app(Application::HeadlessOptions(sc, std::nullopt));
    app.world().GetSystem<AssetCatalogue>()->AddManifest((folder / "pictures.json").string());
    // Assembles the JSON of one 300 by 300 image, moved x from its anchor. The colour is pasted in
    // as is, so it has to be a valid JSON array.
    const auto picture = [](const char* name, const char* sprite, int x, const char* color) {
        return std::string(R"({"name": ")") + name + R"(", "components": [
            {"type": "RectTransform", "sizeDelta": [300, 300], "anchoredPosition": [)" +
               std::to_string(x) + R"(, 0]},
            {"type": "UiImage", "sprite": ")" +
               sprite + R"(", "color": )" + color + "}]}";
    };
    // White leaves the good picture's red pixels unchanged, and green on the garbled one gives a
    // plain colour that cannot be mistaken for them.
    app.world().scenes().AddBuiltin("Pictures", R"({"format": 1, "objects": [
        {"name": "Canvas", "components": [{"type": "Canvas"}], "children": [)" +
                                                    picture("Good", "Test/Good", -300, "[1, 1, 1, 1]") + "," +
                                                    picture("Garbled", "Test/Garbled", 300, "[0, 1, 0, 1]") +
                                                    "]}]}");
    ScenarioRunner runner(app);
    const ScenarioResult r = runner.Run(sc);
    if (!r.passed && r.message.find("screenshots need GL") != std::string::npos) {
        std::filesystem::remove_all(folder);
        GTEST_SKIP() << r.message;
    }
    ASSERT_TRUE(r.passed) << r.message;
    // Counts log lines that mention the key; a comparison adds 0 or 1, so a line naming it twice
    // still counts once.
    int named = 0;
    for (const auto& line : r.report["log"])
        named += line.get<std::string>().find("Test/Garbled") != std::string::npos;
    EXPECT_EQ(named, 1) << r.report["log"].dump();
    for (const char* shot : {"first.png", "second.png"}) {
        SCOPED_TRACE(shot);
        std::ifstream in(folder / shot, std::ios::binary);
        const AssetBytes bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
        const Image image = DecodePngImage(bytes, shot);
        // Samples the middle row and leaves alpha out of the comparison.
        const auto at = [&](int x) {
            const std::uint8_t* p = image.Pixel(x, image.height / 2);
            return std::array<int, 3>{p[0], p[1], p[2]};
        };
        // The pictures are centred 300 to either side of the middle, so on a 1080-wide screen the
        // samples are at x = 240 and x = 840, well inside each.
        EXPECT_EQ(at(image.width / 2 - 300), (std::array<int, 3>{255, 0, 0}));
        EXPECT_EQ(at(image.width / 2 + 300), (std::array<int, 3>{0, 255, 0}));
    }
    std::filesystem::remove_all(folder);
}

TEST(RenderScenario, TheDemoSceneBuildsItsModelAndPlaysItsEffectsHeadless) {
    const Scenario sc =
        Scenario::Parse(Json::parse(R"({"scene": "Demo", "steps": [{"frames": 5}]})"), "demo.json");
    // The application is kept in the test so that its world and renderer can still be inspected
    // after the run.
    Application app(Application::HeadlessOptions(sc, std::nullopt));
    ScenarioRunner runner(app);
    const ScenarioResult r = runner.Run(sc);
    ASSERT_TRUE(r.passed) << r.message;
    // Any line in the log fails the test, and the whole log is then printed to show which one it
    // was.
    EXPECT_TRUE(r.report["log"].empty()) << r.report["log"].dump();
    const auto* totem = app.world().Find("Totem")->GetComponent<ModelInstance>();
    ASSERT_NE(totem->instance(), nullptr);
    // The model's parts are ordinary child transforms under the created instance, so they can be
    // found by path.
    EXPECT_NE(totem->instance()->transform().Find("Totem/Body/Head"), nullptr);
    const auto* fire = app.world().Find("Fire")->GetComponent<ParticleSystem>();
    EXPECT_TRUE(fire->isPlaying());
    EXPECT_GT(fire->particleCount(), 0);
    EXPECT_TRUE(app.renderer().skybox());
}

}  // namespace
}  // namespace ew
