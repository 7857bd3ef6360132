// The presentation components in the running game: the sky turns with the clock and the lights dim
// and come back in the Classic scene; the red warning's colour and intensity at the ends of each
// swing and after a stop; the scene scripts' rules at their edges.
#include <gtest/gtest.h>

#include <cmath>
#include <nlohmann/json.hpp>
#include <string>

#include "app/Application.h"
#include "app/Scenario.h"
#include "app/ScenarioRunner.h"
#include "audio/AudioManager.h"
#include "foundation/ClassicConst.h"
#include "platform/core/GameObject.h"
#include "platform/core/World.h"
#include "platform/render/Material.h"
#include "platform/render/PostProcessVolume.h"
#include "platform/render/Renderer.h"
#include "platform/ui/Text.h"
#include "presentation/LightManager.h"
#include "presentation/OverridePostProcess.h"
#include "presentation/SceneScripts.h"

namespace ew {
namespace {

constexpr float kTolerance = 1e-3f;

// The game started from its start-up scene up to the Classic stage with its walker placed.
class InClassic : public ::testing::Test {
protected:
    void SetUp() override {
        const Scenario launch = Scenario::Parse(
            nlohmann::json::parse(R"({"save": {"TUTORIAL_CLASSIC": "1"}, "scene": "Load", "steps": [
            {"until": "scene == Classic", "max_frames": 120},
            {"until": "classic.walker != null", "max_frames": 60}]})"),
            "launch.json");
        // The runner drives the same app the tests go on with, so each test starts where the
        // scenario stopped, with the launch frames already on the clock.
        ScenarioRunner runner(app);
        const ScenarioResult result = runner.Run(launch);
        ASSERT_TRUE(result.passed) << result.message;
    }
    World& world() { return app.world(); }
    void Frames(int count) {
        for (int i = 0; i < count; ++i) app.HeadlessFrame();
    }

    Application app{Application::HeadlessOptions(Scenario{}, std::nullopt)};
};

TEST_F(InClassic, TheSkyTurnsOneDegreePerSecondOfGameTime) {
    Frames(180);
    const Renderer* renderer = world().GetSystem<Renderer>();
    ASSERT_TRUE(renderer && renderer->skybox());
    // The clock also holds the launch frames, so it is past the 3 seconds that 180 frames add.
    // That is why the angle is compared with the time itself and not with the number of frames run
    // here.
    const float seconds = static_cast<float>(world().time().time());
    EXPECT_GT(seconds, 3.0f);
    EXPECT_NEAR(renderer->skybox()->GetFloat("_Rotation"), seconds * 1.0f, kTolerance);
}

TEST_F(InClassic, TheLightsDimOnceAndComeBackToTheirColoursAtWake) {
    LightManager* lights = world().FindObjectOfType<LightManager>();
    ASSERT_NE(lights, nullptr);
    Renderer& renderer = *world().GetSystem<Renderer>();
    const Color ambient = renderer.ambientLight();
    const Color sun = lights->_directionalLight.Get()->color;

    lights->LightDown();
    // The second call must change nothing. Halving again would leave a quarter of the ambient
    // light, and saving the colours again would make the dimmed ones the state that LightNormal
    // brings back.
    lights->LightDown();
    EXPECT_NEAR(renderer.ambientLight().r, ambient.r * 0.5f, kTolerance);
    EXPECT_NEAR(renderer.ambientLight().b, ambient.b * 0.5f, kTolerance);
    EXPECT_EQ(lights->_directionalLight.Get()->color, (Color{0, 0, 0, 1}));
    EXPECT_EQ(lights->_mainCamera.Get()->clearFlags, CameraClearFlags::Nothing);
    Frames(2);  // the game draws on with the dimmed scene

    lights->LightNormal();
    // Compared exactly, without a tolerance: the colours have to be the remembered ones, not the
    // dimmed ones scaled back up.
    EXPECT_EQ(renderer.ambientLight(), ambient);
    EXPECT_EQ(lights->_directionalLight.Get()->color, sun);
    EXPECT_EQ(lights->_mainCamera.Get()->clearFlags, CameraClearFlags::Skybox);
}

class Warning : public InClassic {
protected:
    void SetUp() override {
        // Has to run first, since the world and the AudioManager used below come from the launched
        // game.
        InClassic::SetUp();
        GameObject& object = world().CreateGameObject("Warning");
        volume = &object.AddComponent<PostProcessVolume>();
        warning = &object.AddComponent<OverridePostProcess>();
        warning->volume = volume;
        AudioManager* audio = AudioManager::Instance(world());
        ASSERT_NE(audio, nullptr);
        // Counts the alert clip on whichever channel it plays; other sounds of the running game
        // are ignored.
        audio->SetPlayObserver([this](AudioManager::Channel, const std::string& clip) {
            if (clip == ClassicConst::ALERT_SE) ++alerts;
        });
    }
    // Red and intensity get wider margins because the checks fall about a frame away from the end
    // of a swing. Half a second is 30 frames, so an even swing moves red by 1/30, about 0.033, and
    // intensity by 0.1/30, about 0.0033, in each frame.
    void ExpectVignette(Color color, float intensity) const {
        EXPECT_TRUE(volume->vignetteEnabled);
        EXPECT_NEAR(volume->vignetteColor.r, color.r, 0.04f);
        EXPECT_NEAR(volume->vignetteColor.g, color.g, kTolerance);
        EXPECT_NEAR(volume->vignetteColor.b, color.b, kTolerance);
        EXPECT_EQ(volume->vignetteColor.a, 1.0f);
        EXPECT_NEAR(volume->vignetteIntensity, intensity, 0.004f);
    }

    PostProcessVolume* volume = nullptr;
    OverridePostProcess* warning = nullptr;
    int alerts = 0;
};

TEST_F(Warning, SwingsToRedAndBackOnceASecondWithOneAlertEach) {
    warning->ScreenColorChange();
    Frames(29);  // nearly half a second: close to red
    ExpectVignette({1, 0, 0, 1}, 0.65f);
    EXPECT_EQ(alerts, 1);
    Frames(30);  // back near black
    ExpectVignette({0, 0, 0, 1}, 0.55f);
    // Brings the total to 29 + 30 + 61 = 120 frames, or two seconds. The three alerts are those at
    // the start, after one second and after two.
    Frames(61);
    EXPECT_EQ(alerts, 3);
    // Never past the ends of the swing.
    EXPECT_LE(volume->vignetteColor.r, 1.0f + kTolerance);
    EXPECT_GE(volume->vignetteIntensity, 0.55f - kTolerance);
}

TEST_F(Warning, AStopDuringTheSwingToRedLeavesBlackAndSilence) {
    warning->ScreenColorChange();
    Frames(15);
    EXPECT_GT(volume->vignetteColor.r, 0.2f);
    warning->StopFlgON();
    // Checked before another frame runs, so the stop itself has to reset the colour and intensity.
    ExpectVignette({0, 0, 0, 1}, 0.55f);
    const int heard = alerts;
    // Two seconds would bring further alerts if the swing were still going, so an unchanged count
    // shows that it has ended.
    Frames(120);
    EXPECT_EQ(volume->vignetteColor, (Color{0, 0, 0, 1}));
    EXPECT_FLOAT_EQ(volume->vignetteIntensity, 0.55f);
    EXPECT_EQ(alerts, heard);
}

TEST_F(InClassic, RotAmimationTurnsAQuarterPerSecondAtSpeed90AboutItsBackAxis) {
    GameObject& object = world().CreateGameObject("Spinner");
    auto& spin = object.AddComponent<RotAmimation>();
    spin.speed = 90;
    Frames(60);
    // About the back axis (0, 0, -1): local up turns towards local right... by a quarter turn.
    const Vec3 up = object.transform().up();
    EXPECT_NEAR(up.x, 1.0f, 0.01f);
    EXPECT_NEAR(up.y, 0.0f, 0.01f);
    // Clearing rot reverses the turn; it does not stop it. After another 60 frames up.y is back at
    // 1, whereas a stopped object would stay at 0 and one still turning the same way would reach
    // -1.
    spin.rot = false;
    Frames(60);
    EXPECT_NEAR(object.transform().up().y, 1.0f, 0.01f);
}

TEST_F(InClassic, ScrollControllerMakesRowsZeroToStageNoAndHidesItsRoot) {
    for (const int stageNo : {0, 3}) {
        GameObject& root = world().CreateGameObject("List");
        root.SetActive(false);  // as in a scene file: the fields are set before the object wakes
        GameObject& content = world().CreateGameObject("Content", &root.transform());
        // The template sits under the root, not under the content, so its own label is not among
        // those counted below.
        GameObject& row = world().CreateGameObject("Row", &root.transform());
        world().CreateGameObject("Label", &row.transform()).AddComponent<Text>();
        auto& scroll = content.AddComponent<ScrollController>();
        scroll.rowTemplate = &row;
        scroll.stageNo = stageNo;
        root.SetActive(true);
        // The argument true includes inactive objects, which is needed because the root has
        // already hidden itself by now. No frame runs in between, so SetActive(true) must build
        // the rows and hide the list within that one call.
        const auto labels = content.GetComponentsInChildren<Text>(true);
        // Rows run from 0 to stageNo inclusive, so stage 0 gives one row and stage 3 gives four.
        ASSERT_EQ(labels.size(), static_cast<std::size_t>(stageNo + 1));
        for (int i = 0; i <= stageNo; ++i)
            EXPECT_EQ(labels[static_cast<std::size_t>(i)]->text, std::to_string(i));
        EXPECT_FALSE(root.activeSelf());
    }
}

}  // namespace
}  // namespace ew
