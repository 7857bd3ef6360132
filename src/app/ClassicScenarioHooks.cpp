/*
 * Builds JSON blocks on the game, the sound and the ads, which serve both as the values conditions
 * test and as report sections. BlockCondition uses a shape to check a condition's path when it is
 * read, and the block itself each time it is tested. One Heard record is shared by the frame
 * watcher, the audio observer, the audio condition and the report. The callbacks keep a reference
 * to the world, so it must outlive the runner's use of them.
 */
#include "app/ClassicScenarioHooks.h"

#include <array>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "app/ReportBlockCondition.h"
#include "app/ScenarioRunner.h"
#include "audio/AudioManager.h"
#include "classic/GameManager.h"
#include "classic/PlayerManager.h"
#include "classic/Tutorial.h"
#include "foundation/Tags.h"
#include "platform/ads/TestAdNetwork.h"
#include "platform/audio/AudioMixer.h"
#include "platform/core/World.h"
#include "platform/render/ObjectLocator.h"

namespace ew {
namespace {

// These tables are indexed by the numeric value of the state, direction or step, so their order
// must match those values. A value past the end makes at() throw.
constexpr std::array<const char*, 5> kStateNames{"Stay", "Ready", "Play", "GameClear", "GameOver"};
constexpr std::array<const char*, 4> kDirectionNames{"LEFT", "RIGHT", "BACK", "STATIC"};
constexpr std::array<const char*, 7> kTutorialStepNames{"Step0", "Step1", "Step2", "Step3",
                                                        "Step4", "Step5", "None"};

// A missing controller gives null values rather than missing keys, so the top-level keys are the
// same in every scene.
OrderedJson ClassicBlock(const World& world) {
    OrderedJson block;
    block["state"] = kStateNames.at(static_cast<std::size_t>(GameManager::state.value()));
    const GameManager* controller = world.FindObjectOfType<GameManager>();
    block["stageNo"] = controller ? OrderedJson(controller->StageNo()) : OrderedJson();
    block["isPause"] = controller ? OrderedJson(controller->isPause) : OrderedJson();
    block["tutorialStep"] = kTutorialStepNames.at(static_cast<std::size_t>(Tutorial::_currentStep.value()));
    const PlayerManager* walker = GameManager::playerManager.Get();
    // A walker already marked for destruction counts as gone, so its last state is not reported.
    if (!walker || walker->gameObject().destroyPending()) {
        block["walker"] = nullptr;
        return block;
    }
    const Vec3 p = walker->transform().position();
    block["walker"] = {
        {"position", {p.x, p.y, p.z}},
        {"isClear", walker->IsClearGet()},
        {"isGameOver", walker->IsGameOverGet()},
        {"moveDirection", kDirectionNames.at(static_cast<std::size_t>(walker->MoveDirection()))},
        {"stopper", walker->Stopper()},
    };
    return block;
}

// The video the ad network shows (its placement, or null) and the game's time scale.
OrderedJson AdsBlock(const World& world) {
    const auto* network = world.GetSystem<TestAdNetwork>();
    // Both keys are present even when nothing is showing, which lets this block serve as its own
    // shape.
    const bool showing = network && !network->showing().empty();
    return {{"showing", showing ? OrderedJson(network->showing()) : OrderedJson()},
            {"timeScale", world.time().timeScale()}};
}

// Every clip that started playing during the run, by channel, in order.
struct Heard {
    OrderedJson music = OrderedJson::array();
    OrderedJson se = OrderedJson::array();
    OrderedJson voice = OrderedJson::array();
};

// The music on the audio manager's music source, the three channel levels in decibels, and what
// was heard.
OrderedJson AudioBlock(World& world, const Heard& heard) {
    OrderedJson block;
    const AudioManager* audio = AudioManager::Current();
    block["bgm"] = audio && audio->IsBGMPlaying() ? OrderedJson(audio->CurrentBGMName()) : OrderedJson();
    OrderedJson levels = OrderedJson::object();
    if (const auto* mixer = world.GetSystem<AudioMixer>()) {
        for (const char* name : {"BGM", "SE", "VOICE"}) {
            float db = 0;
            // A level the mixer can't give is null. Levels are floats and compare as text, so zero
            // decibels is matched by "audio.mixer.BGM == 0.0", not by a bare 0.
            levels[name] = mixer->GetFloat(name, db) ? OrderedJson(db) : OrderedJson();
        }
    }
    block["mixer"] = std::move(levels);
    block["heard"] = {{"music", heard.music}, {"se", heard.se}, {"voice", heard.voice}};
    return block;
}

// Listens to the audio manager once it exists (it is made by the first scene).
void Listen(const std::shared_ptr<Heard>& heard) {
    AudioManager* audio = AudioManager::Current();
    // The watcher calls this repeatedly, so an observer already in place is left alone. Clips
    // played before the observer is set are not recorded.
    if (!audio || audio->HasPlayObserver()) return;
    // The observer owns a share of the record, so the lists live as long as the observer does.
    audio->SetPlayObserver([heard](AudioManager::Channel channel, const std::string& clip) {
        switch (channel) {
            case AudioManager::Channel::Music:
                heard->music.push_back(clip);
                break;
            case AudioManager::Channel::Effect:
                heard->se.push_back(clip);
                break;
            case AudioManager::Channel::Voice:
                heard->voice.push_back(clip);
                break;
        }
    });
}

// Fills in the walker's keys so that "classic.walker.isClear == true" is accepted before a walker
// exists; it then stays false until there is one. Position is null here, so a path into it, such
// as "classic.walker.position.0", is refused.
OrderedJson ClassicShape(const World& world) {
    OrderedJson shape = ClassicBlock(world);
    shape["walker"] = {{"position", nullptr},
                       {"isClear", false},
                       {"isGameOver", false},
                       {"moveDirection", ""},
                       {"stopper", false}};
    return shape;
}

// Leaves out "heard", so conditions on it are refused and the lists serve the report alone.
OrderedJson AudioShape() {
    return {{"bgm", nullptr}, {"mixer", {{"BGM", nullptr}, {"SE", nullptr}, {"VOICE", nullptr}}}};
}

}  // namespace

void AddClassicScenarioHooks(ScenarioRunner& runner, World& world, Vec2 screenSize) {
    runner.AddCondition(BlockCondition(
        "classic.", [&world] { return ClassicBlock(world); }, [&world] { return ClassicShape(world); }));
    auto heard = std::make_shared<Heard>();
    runner.AddCondition(BlockCondition(
        "audio.", [&world, heard] { return AudioBlock(world, *heard); }, [] { return AudioShape(); }));
    runner.AddCondition(BlockCondition(
        "ads.", [&world] { return AdsBlock(world); }, [&world] { return AdsBlock(world); }));
    runner.AddFrameWatcher([heard] { Listen(heard); });
    runner.AddReportSection([&world, heard](OrderedJson& report) {
        report["classic"] = ClassicBlock(world);
        report["audio"] = AudioBlock(world, *heard);
        report["ads"] = AdsBlock(world);
    });
    runner.SetObjectLocator([&world, screenSize](const std::string& path) {
        // A stage object by its path under the stage's root first, then any object by its path.
        if (const GameObject* stage = world.FindWithTag(Tag::Stage)) {
            // An inactive stage object does not end the search, and the path is tried on the whole
            // world next. An active one does end it, even if locating it gives an error.
            if (const Transform* found = stage->transform().Find(path);
                found && found->gameObject().activeInHierarchy()) {
                const ObjectScreenPoint at =
                    LocateObjectOnScreen(world, found->gameObject(), path, screenSize);
                return ScenarioRunner::ScreenPoint{at.point, at.error};
            }
        }
        const ObjectScreenPoint at = LocateObjectOnScreen(world, path, screenSize);
        return ScenarioRunner::ScreenPoint{at.point, at.error};
    });
}

}  // namespace ew
