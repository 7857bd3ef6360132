/*
 * Drives AudioManager inside the world that GameAudioWorld builds, with short clips and a fixed
 * frame of 1/60 second. Each test starts a manager, gives it the frame its classic clips need to
 * load, sends requests, and then steps frames and reads the manager, its AudioSource components or
 * the mixer levels. Fades and delays advance with scaled frame time, so their lengths are asserted
 * as exact frame counts. The tests depend on the order of the sources on the manager's object:
 * music first, voice second, and the effects pool after them.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "GameAudioTestSupport.h"
#include "audio/AudioManager.h"
#include "audio/SoundUtil.h"
#include "audio/VoiceFactory.h"
#include "foundation/SaveConst.h"
#include "platform/audio/AudioListener.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/GameObject.h"
#include "platform/core/SceneFile.h"
#include "progression/CloakConst.h"
#include "foundation/VsConst.h"

namespace ew::test {
namespace {

using BGMType = AudioManager::BGMType;
// Both rates are volume lost per second, 0.9 and 0.3. A fade's frame count is the starting volume
// over the rate, times 60, rounded up: 0.404 / 0.9 * 60 = 26.9, so 27 frames.
constexpr float kFast = AudioManager::BGM_FADE_SPEED_RATE_HIGH;
constexpr float kSlow = AudioManager::BGM_FADE_SPEED_RATE_LOW;
// A volume off the grid of fade steps (0.015 fast, 0.005 slow per frame), so that no fade ends on a
// step that reaches exactly 0 and the frame counts below do not hang on rounding.
constexpr float kHome = 0.404f;

// Adds to the base world the ways to start a manager, reach its sources by role, count the frames
// of a fade, and stand in for the screens and the voice loader that the manager works with.
class AudioManagerTest : public GameAudioWorld {
protected:
    // A manager on its own object whose classic music and effects have finished loading.
    AudioManager& StartManager() {
        GameObject& object = world->CreateGameObject("AudioManager");
        AudioManager& manager = object.AddComponent<AudioManager>();
        // The classic music and effects arrive during this frame; a request made before it would
        // find no clip and be ignored.
        RunFrames(1);
        return manager;
    }
    // The role of a source is known here only by its position, so the helpers below rely on the
    // sources being listed in the order the start-up test checks.
    static std::vector<AudioSource*> Sources(const AudioManager& manager) {
        return manager.gameObject().GetComponents<AudioSource>();
    }
    static AudioSource& Music(const AudioManager& manager) { return *Sources(manager)[0]; }
    static AudioSource& VoiceSource(const AudioManager& manager) { return *Sources(manager)[1]; }
    // Needs a manager that has set itself up: a duplicate holds no sources, and skipping two of
    // them would run past the end.
    static std::vector<AudioSource*> Pool(const AudioManager& manager) {
        std::vector<AudioSource*> all = Sources(manager);
        return {all.begin() + 2, all.end()};
    }
    // An empty clip name counts every playing effect; any other name counts only the sources
    // holding that clip.
    static int PlayingInPool(const AudioManager& manager, const std::string& clip = "") {
        int n = 0;
        for (AudioSource* s : Pool(manager))
            if (s->isPlaying() && (clip.empty() || s->clipName() == clip)) ++n;
        return n;
    }
    // Runs frames until the fade has ended (the music source stopped or switched), at most max.
    int FramesUntilSwitch(const AudioManager& manager, const std::string& from, int max = 600) {
        // Counting starts at 1, so the result includes the frame in which the change shows. If
        // nothing changes within max frames the result is -1, which matches no expected count.
        for (int i = 1; i <= max; ++i) {
            RunFrames(1);
            // Both checks are needed: a pending track changes the name, while a fade with nothing
            // pending just stops the music.
            if (manager.CurrentBGMName() != from || !manager.IsBGMPlaying()) return i;
        }
        return -1;
    }
    // A screen whose scene names its track, as the scene files do; it asks when it starts.
    GameObject& Screen(const std::string& bgmType, const std::string& bgmName, float volume) {
        Json screen = {{"name", "Screen"}};
        screen["components"] = Json::array(
            {{{"type", "ScreenMusic"}, {"bgmType", bgmType}, {"bgmName", bgmName}, {"volume", volume}}});
        // The explicit array keeps the single screen inside a list; with plain braces, one value
        // may be taken as a copy of itself rather than a list of one.
        const Json scene = {{"format", 1}, {"objects", Json::array({screen})}};
        return world->Instantiate(Prefab::FromText(scene.dump(), "screen.json", world->fileOptions()));
    }
    // The walker's voices as the loader holds them: a TestVoices filled by the set's load.
    TestVoices& VoicesOf(Voice::VoiceType type) {
        GameObject& object = world->CreateGameObject("Loader");
        TestVoices& voices = object.AddComponent<TestVoices>();
        LoadInto(voices, type);
        // The component is returned while its clips are still empty; they arrive in a later frame,
        // so callers run one before expecting a line to play.
        return voices;
    }
    void LoadInto(TestVoices& voices, Voice::VoiceType type) {
        // Clearing first means that no line of the previous set can be found while the new one
        // loads.
        voices.clips.clear();
        // The load completes later, when the component may already be destroyed. The handle then
        // yields null and the clips are dropped, where a plain reference would dangle.
        Handle<TestVoices> holder(&voices);
        VoiceFactory::Create(type)->Load(*world, [holder](const std::shared_ptr<const VoiceClipMap>& clips) {
            if (TestVoices* v = holder.Get()) v->clips = *clips;
        });
    }
};

// The 31 sources are one for music, one for voice and 29 for effects. Only the music source loops,
// and each role is routed to its own mixer group.
TEST_F(AudioManagerTest, StartUpAddsAListenerAndThirtyOneSourcesByRole) {
    AudioManager& manager = StartManager();
    GameObject& object = manager.gameObject();
    EXPECT_EQ(object.GetComponents<AudioListener>().size(), 1u);
    EXPECT_EQ(mixer->listenerCount(), 1);
    const std::vector<AudioSource*> sources = Sources(manager);
    ASSERT_EQ(sources.size(), 31u);
    EXPECT_TRUE(sources[0]->loop());
    EXPECT_EQ(sources[0]->outputGroup(), "BGM");
    EXPECT_FALSE(sources[1]->loop());
    EXPECT_EQ(sources[1]->outputGroup(), "VOICE");
    for (std::size_t i = 2; i < sources.size(); ++i) {
        EXPECT_FALSE(sources[i]->loop()) << i;
        EXPECT_EQ(sources[i]->outputGroup(), "SE") << i;
    }
    for (AudioSource* s : sources) {
        EXPECT_FALSE(s->playOnAwake());
        EXPECT_FALSE(s->isPlaying());
    }
    EXPECT_EQ(AudioManager::Instance(*world), &manager);
    EXPECT_EQ(manager.BGM_VOLUME_DEFULT, 10.0f);
    EXPECT_EQ(manager.SE_VOLUME_DEFULT, 10.0f);
    EXPECT_EQ(manager.VOICE_VOLUME_DEFULT, 10.0f);
}

TEST_F(AudioManagerTest, AManagerNamedInSceneDataStartsUpAlike) {
    const Prefab prefab = Prefab::FromText(
        R"({"format": 1, "objects": [{"name": "AudioManager", "components": [{"type": "AudioManager"}]}]})",
        "audio.json", world->fileOptions());
    AudioManager* manager = world->Instantiate(prefab).GetComponent<AudioManager>();
    ASSERT_NE(manager, nullptr);
    // The sources exist as soon as the object is instantiated; only the clips have to wait for the
    // next frame.
    EXPECT_EQ(Sources(*manager).size(), 31u);
    RunFrames(1);
    manager->PlayBGM(BGMType::Classic, "BGM_Home", kHome, kFast);
    EXPECT_TRUE(manager->IsBGMPlaying());
}

TEST_F(AudioManagerTest, TheFirstEnableAppliesTheSavedLevels) {
    // The levels must be saved before the manager starts, because it applies them when it is first
    // enabled. Level 5 gives -10 dB and level 0 gives -80 dB.
    Save().SetFloat(SaveConst::KEY_BGM_VOLUME, 5);
    Save().SetFloat(SaveConst::KEY_VOICE_VOLUME, 0);
    StartManager();
    EXPECT_NEAR(Db("BGM"), -10.0f, 1e-4f);
    EXPECT_EQ(Db("SE"), 0.0f);  // absent: the default level 10
    EXPECT_EQ(Db("VOICE"), -80.0f);
}

TEST_F(AudioManagerTest, TheManagerSurvivesASceneLoadAndKeepsPlaying) {
    AudioManager& manager = StartManager();
    manager.PlayBGM(BGMType::Classic, "BGM_Home", kHome, kFast);
    world->LoadSceneNow("Empty");
    RunFrames(2);
    EXPECT_EQ(AudioManager::Instance(*world), &manager);
    EXPECT_TRUE(manager.IsBGMPlaying());
    EXPECT_EQ(manager.CurrentBGMName(), "BGM_Home");
}

TEST_F(AudioManagerTest, ADuplicateRemovesItselfAndTheFirstStaysInCharge) {
    AudioManager& first = StartManager();
    // Handles are used because these objects and components disappear during the next frame, and a
    // handle can be tested afterwards. The second manager sits alone on its object; the third
    // shares one with another component, which must survive.
    Handle<GameObject> alone = &world->CreateGameObject("SecondManager");
    Handle<AudioManager> second = &alone->AddComponent<AudioManager>();
    GameObject& shared = world->CreateGameObject("Menu");
    shared.AddComponent<TestVoices>();
    Handle<AudioManager> third = &shared.AddComponent<AudioManager>();
    // Checked before the frame runs: a duplicate adds no sources even during the short time it
    // still exists.
    EXPECT_TRUE(alone->GetComponents<AudioSource>().empty());
    EXPECT_TRUE(shared.GetComponents<AudioSource>().empty());
    RunFrames(1);
    EXPECT_FALSE(alone);  // it held nothing else: the object went with it
    EXPECT_FALSE(second);
    EXPECT_FALSE(third);  // only the component went
    EXPECT_NE(world->Find("Menu"), nullptr);
    EXPECT_NE(shared.GetComponent<TestVoices>(), nullptr);
    EXPECT_EQ(AudioManager::Instance(*world), &first);
    EXPECT_EQ(mixer->listenerCount(), 1);
}

TEST_F(AudioManagerTest, PlayBGMWhileSilentStartsAtOnceWithoutFade) {
    AudioManager& manager = StartManager();
    EXPECT_EQ(manager.CurrentBGMName(), "");
    EXPECT_FALSE(manager.IsBGMPlaying());
    manager.PlayBGM(BGMType::Classic, "BGM_Home", kHome, kFast);
    EXPECT_TRUE(manager.IsBGMPlaying());
    EXPECT_EQ(manager.CurrentBGMName(), "BGM_Home");
    EXPECT_FLOAT_EQ(Music(manager).volume(), kHome);
    RunFrames(120);  // loops: the one-second clip keeps playing at its volume
    EXPECT_TRUE(manager.IsBGMPlaying());
    EXPECT_FLOAT_EQ(Music(manager).volume(), kHome);
}

TEST_F(AudioManagerTest, TheSameTrackAgainChangesNothingNotEvenItsVolume) {
    AudioManager& manager = StartManager();
    manager.PlayBGM(BGMType::Classic, "BGM_Home", kHome, kFast);
    // Half a second into the one-second clip, a restart would show as a jump of the playing time
    // back to 0.
    RunFrames(30);
    const float time = Music(manager).time();
    manager.PlayBGM(BGMType::Classic, "BGM_Home", 0.9f, kFast);
    EXPECT_FLOAT_EQ(Music(manager).volume(), kHome);
    EXPECT_FLOAT_EQ(Music(manager).time(), time);  // not restarted
    // 60 frames is longer than the 27 a fast fade from 0.404 takes, so a fade started by the
    // repeated request would have shown by now.
    RunFrames(60);
    EXPECT_EQ(manager.CurrentBGMName(), "BGM_Home");
    EXPECT_FLOAT_EQ(Music(manager).volume(), kHome);
}

// The music source holds one pending track, and a later request replaces it. BGM_Beginner is
// therefore never heard, and the fade already under way goes on from where it was instead of
// starting over.
TEST_F(AudioManagerTest, TwoRequestsDuringOneFadeStartOnlyTheLastAtItsOwnVolume) {
    AudioManager& manager = StartManager();
    manager.PlayBGM(BGMType::Classic, "BGM_Home", kHome, kFast);
    RunFrames(1);
    manager.PlayBGM(BGMType::Classic, "BGM_Beginner", 0.15f, kFast);
    RunFrames(5);
    EXPECT_EQ(manager.CurrentBGMName(), "BGM_Home");  // still fading
    // Five steps of 0.015 leave 0.404 - 0.075 = 0.329.
    EXPECT_NEAR(Music(manager).volume(), kHome - 5 * kFrame * kFast, 1e-5f);
    manager.PlayBGM(BGMType::Classic, "BGM_Easy", 0.25f, kFast);
    // 0.404 at 0.9 per second takes about 0.45 s in all: 27 frames, 5 of them gone.
    EXPECT_EQ(FramesUntilSwitch(manager, "BGM_Home"), 22);
    EXPECT_TRUE(manager.IsBGMPlaying());
    EXPECT_EQ(manager.CurrentBGMName(), "BGM_Easy");
    EXPECT_FLOAT_EQ(Music(manager).volume(), 0.25f);
    RunFrames(60);
    EXPECT_EQ(manager.CurrentBGMName(), "BGM_Easy");
    EXPECT_FLOAT_EQ(Music(manager).volume(), 0.25f);
}

// FadeOutBGM replaces the rate of the running fade but leaves the pending track in place, so the
// switch comes later and the new track still starts at its own volume of 0.15.
TEST_F(AudioManagerTest, FadeOutDuringAPendingSwitchChangesTheRateAndTheSwitchStillHappens) {
    AudioManager& manager = StartManager();
    manager.PlayBGM(BGMType::Classic, "BGM_Home", kHome, kFast);
    manager.PlayBGM(BGMType::Classic, "BGM_Beginner", 0.15f, kFast);
    RunFrames(6);  // 0.404 - 0.09 = 0.314 left
    manager.FadeOutBGM(kSlow);
    // 0.314 at 0.3 per second: 63 more frames instead of 21.
    EXPECT_EQ(FramesUntilSwitch(manager, "BGM_Home"), 63);
    EXPECT_EQ(manager.CurrentBGMName(), "BGM_Beginner");
    EXPECT_TRUE(manager.IsBGMPlaying());
    EXPECT_FLOAT_EQ(Music(manager).volume(), 0.15f);
}

TEST_F(AudioManagerTest, FadeOutWithNothingPendingEndsTheMusic) {
    AudioManager& manager = StartManager();
    manager.PlayBGM(BGMType::Classic, "BGM_Home", kHome, kFast);
    manager.FadeOutBGM(kSlow);
    EXPECT_EQ(FramesUntilSwitch(manager, "BGM_Home"), 81);  // 0.404 / 0.3 s
    EXPECT_FALSE(manager.IsBGMPlaying());
    RunFrames(60);
    EXPECT_FALSE(manager.IsBGMPlaying());
    manager.PlayBGM(BGMType::Classic, "BGM_Beginner", 0.15f, kFast);  // silent again: at once
    EXPECT_TRUE(manager.IsBGMPlaying());
    EXPECT_EQ(manager.CurrentBGMName(), "BGM_Beginner");
}

TEST_F(AudioManagerTest, AFadeHoldsWhileTheTimeScaleIsZero) {
    AudioManager& manager = StartManager();
    manager.PlayBGM(BGMType::Classic, "BGM_Home", kHome, kFast);
    manager.PlayBGM(BGMType::Classic, "BGM_Easy", 0.25f, kFast);
    RunFrames(3);
    const float reached = Music(manager).volume();
    world->time().SetTimeScale(0);
    // Five seconds of frames, far more than the fade needs, must not move the volume while scaled
    // time stands still.
    RunFrames(300);
    EXPECT_EQ(manager.CurrentBGMName(), "BGM_Home");
    EXPECT_FLOAT_EQ(Music(manager).volume(), reached);
    world->time().SetTimeScale(1);
    // Three of the 27 fade frames ran before the pause, so 24 remain.
    EXPECT_EQ(FramesUntilSwitch(manager, "BGM_Home"), 24);
    EXPECT_EQ(manager.CurrentBGMName(), "BGM_Easy");
}

TEST_F(AudioManagerTest, StopBGMStopsAtOnceAndALaterRequestStartsAtOnce) {
    AudioManager& manager = StartManager();
    manager.PlayBGM(BGMType::Classic, "BGM_Home", kHome, kFast);
    manager.StopBGM();
    EXPECT_FALSE(manager.IsBGMPlaying());
    manager.PlayBGM(BGMType::VsBattle, "BGM_VS_Battle1", 0.15f, kFast);  // set never loaded: ignored
    EXPECT_FALSE(manager.IsBGMPlaying());
    manager.PlayBGM(BGMType::Classic, "BGM_Beginner", 0.15f, kFast);
    EXPECT_TRUE(manager.IsBGMPlaying());
    EXPECT_EQ(manager.CurrentBGMName(), "BGM_Beginner");
}

TEST_F(AudioManagerTest, TracksAreLookedUpInTheSetOfTheirType) {
    struct Case {
        BGMType type;
        std::string track;
        bool plays;
    };
    const std::vector<Case> cases{
        {BGMType::Option, "BGM_Beginner", true},  // the options screen uses the classic set
        {BGMType::Classic, "BGM_Home", true},
        {BGMType::Cloak, "BGM_Home", false},          // not in the closet set (nor is it loaded)
        {BGMType::Classic, "BGM_Cloak", false},       // a track of another label
        {BGMType::Classic, "Music/BGM_Home", false},  // sets know clips by name, not by key
        {static_cast<BGMType>(7), "BGM_Home", false},
    };
    for (const Case& c : cases) {
        AudioManager& manager = StartManager();
        manager.PlayBGM(c.type, c.track, 0.3f, kFast);
        EXPECT_EQ(manager.IsBGMPlaying(), c.plays) << c.track << " as type " << static_cast<int>(c.type);
        // Each case needs a fresh manager, and a new one would remove itself as a duplicate while
        // the old one lives. The object is destroyed, a frame lets that take effect, and the
        // class-wide fields are reset.
        world->Destroy(manager.gameObject());
        RunFrames(1);
        ResetClassWideFields();
    }
}

TEST_F(AudioManagerTest, TheClosetAndLobbyScreensTracksStartOnceTheirSetsHaveLoaded) {
    AudioManager& manager = StartManager();
    // The closet screen opens: it loads its set and names its track.
    manager.StartSequence(manager.LoadAudioCloak());
    Screen("Cloak", "BGM_Cloak", CloakConst::CLOAK_BGM_VOLUME);
    EXPECT_FALSE(manager.IsBGMPlaying());  // still loading
    RunFrames(1);
    EXPECT_EQ(manager.CurrentBGMName(), CloakConst::CLOAK_BGM);
    EXPECT_FLOAT_EQ(Music(manager).volume(), 0.4f);

    GameObject& lobby = Screen("VsLobby", "BGM_VS_Lobby", VsConst::VS_LOBBY_BGM_VOLUME);
    RunFrames(1);  // the lobby's set was never loaded: its track waits
    // A track whose set is not loaded does not disturb the music: the closet track plays on, with
    // no fade, until the lobby's set arrives.
    EXPECT_EQ(manager.CurrentBGMName(), "BGM_Cloak");
    manager.StartSequence(manager.LoadAudioVsLobby());
    RunFrames(1);
    // The closet track was playing: the lobby track follows its fade of 27 frames (0.4 at 0.9 per
    // second), whose first step ran in the frame the load completed.
    EXPECT_EQ(FramesUntilSwitch(manager, "BGM_Cloak"), 26);
    EXPECT_EQ(manager.CurrentBGMName(), VsConst::VS_LOBBY_BGM);
    EXPECT_FLOAT_EQ(Music(manager).volume(), 0.2f);
    world->Destroy(lobby);

    manager.StartSequence(manager.LoadAudioVsBattle());
    // 30 frames would cover the 14 that a fast fade from 0.2 takes, so a switch caused by loading
    // the set alone would be visible.
    RunFrames(30);
    EXPECT_EQ(manager.CurrentBGMName(), "BGM_VS_Lobby");  // no screen named a battle track
    manager.PlayBGM(BGMType::VsBattle, "BGM_VS_Battle1", 0.15f, kFast);
    // 0.2 / 0.015 is 13.3, so the fade ends in frame 14. No frame has run since the request, so
    // all 14 are counted.
    EXPECT_EQ(FramesUntilSwitch(manager, "BGM_VS_Lobby"), 14);
    EXPECT_EQ(manager.CurrentBGMName(), "BGM_VS_Battle1");
}

TEST_F(AudioManagerTest, AScreenTrackOfALoadedSetStartsAtOnceAndOneOfAScreenLeftNever) {
    AudioManager& manager = StartManager();
    Screen("Option", "BGM_Beginner", 0.15f);  // the classic set loaded at start-up
    RunFrames(1);
    EXPECT_EQ(manager.CurrentBGMName(), "BGM_Beginner");
    EXPECT_FLOAT_EQ(Music(manager).volume(), 0.15f);

    // The closet asks for its track and is left before its set has loaded.
    GameObject& closet = Screen("Cloak", "BGM_Cloak", 0.4f);
    RunFrames(1);
    // The screen goes before the load begins, so its waiting request must go with it; otherwise
    // the completed load would start a track for a screen that is no longer there.
    world->Destroy(closet);
    RunFrames(1);
    manager.StartSequence(manager.LoadAudioCloak());
    // Enough for the load and for the 10 frames a fast fade from 0.15 would take.
    RunFrames(40);
    EXPECT_EQ(manager.CurrentBGMName(), "BGM_Beginner");
    EXPECT_TRUE(manager.IsBGMPlaying());
}

TEST_F(AudioManagerTest, ReloadingASetEmptiesItUntilTheLoadCompletes) {
    AudioManager& manager = StartManager();
    // The classic set was already loaded at start-up, so the refusal below can come only from the
    // reload having emptied it.
    manager.StartSequence(manager.LoadAudioClassic());
    manager.PlayBGM(BGMType::Classic, "BGM_Home", kHome, kFast);
    EXPECT_FALSE(manager.IsBGMPlaying());
    RunFrames(1);
    manager.PlayBGM(BGMType::Classic, "BGM_Home", kHome, kFast);
    EXPECT_TRUE(manager.IsBGMPlaying());
}

TEST_F(AudioManagerTest, ThirtiethEffectIsDroppedWhileTwentyNinePlay) {
    AudioManager& manager = StartManager();
    // This occupies the whole pool. The clip lasts two seconds, or 120 frames, so all 29 sources
    // stay busy through the checks that follow.
    for (int i = 0; i < 29; ++i) manager.PlaySE("SE_TapFire", 0.8f, 0);
    EXPECT_EQ(PlayingInPool(manager, "SE_TapFire"), 29);
    manager.PlaySE("SE_Coins", 0.4f, 0);
    RunFrames(1);
    EXPECT_EQ(PlayingInPool(manager), 29);
    EXPECT_EQ(PlayingInPool(manager, "SE_Coins"), 0);
    manager.PlaySE("SE_Coins", 0.4f, 0.5f);  // delayed requests are dropped alike
    // The delay of 0.5 seconds ends after about 30 frames, while the pool is still full, so the
    // effect never sounds.
    RunFrames(40);
    EXPECT_EQ(PlayingInPool(manager, "SE_Coins"), 0);
    // With the 41 frames already run this makes 121, just past the 120 of the clip. An empty pool
    // also shows that the refused effects were not queued.
    RunFrames(80);  // the two-second effects have ended
    EXPECT_EQ(PlayingInPool(manager), 0);
    manager.PlaySE("SE_Coins", 0.4f, 0);
    EXPECT_EQ(PlayingInPool(manager, "SE_Coins"), 1);
    EXPECT_FLOAT_EQ(Pool(manager)[0]->volume(), 0.4f);
}

TEST_F(AudioManagerTest, EachDelayedEffectKeepsItsOwnNameAndSource) {
    AudioManager& manager = StartManager();
    manager.PlaySE("SE_TapFire", 0.8f, 0.49f);
    manager.PlaySE("SE_Coins", 0.4f, 0.49f);
    manager.PlaySE("SE_Unknown", 0.4f, 0);  // not in the set: ignored
    // 0.49 seconds is 29.4 frames, so nothing sounds after 29 and both effects start in frame 30.
    // Sharing one due time, they would show any mix-up of name, volume or source.
    RunFrames(29);
    EXPECT_EQ(PlayingInPool(manager), 0);
    RunFrames(1);
    EXPECT_EQ(PlayingInPool(manager, "SE_TapFire"), 1);
    EXPECT_EQ(PlayingInPool(manager, "SE_Coins"), 1);
    EXPECT_EQ(Pool(manager)[0]->clipName(), "SE_TapFire");
    EXPECT_FLOAT_EQ(Pool(manager)[0]->volume(), 0.8f);
    EXPECT_EQ(Pool(manager)[1]->clipName(), "SE_Coins");
    EXPECT_FLOAT_EQ(Pool(manager)[1]->volume(), 0.4f);
}

TEST_F(AudioManagerTest, ADelayedEffectWaitsInScaledTime) {
    AudioManager& manager = StartManager();
    world->time().SetTimeScale(0);
    manager.PlaySE("SE_TapFire", 0.8f, 0.24f);
    RunFrames(120);
    EXPECT_EQ(PlayingInPool(manager), 0);
    world->time().SetTimeScale(1);
    // The 120 frames at time scale 0 counted for nothing: the full 0.24 seconds, 14.4 frames, is
    // still to run and ends in frame 15.
    RunFrames(15);
    EXPECT_EQ(PlayingInPool(manager, "SE_TapFire"), 1);
}

TEST_F(AudioManagerTest, AVoiceLineWhileOneIsPlayingIsDroppedAndPlaysAfterStopVOICE) {
    AudioManager& manager = StartManager();
    VoicesOf(Voice::VoiceType::M_01);
    RunFrames(1);
    manager.PlayVOICE("walk_1", 0.7f, 0);
    EXPECT_TRUE(VoiceSource(manager).isPlaying());
    EXPECT_EQ(VoiceSource(manager).clipName(), "walk_1");
    EXPECT_FLOAT_EQ(VoiceSource(manager).volume(), 0.7f);
    manager.PlayVOICE("die_1", 0.5f, 0);
    // The frame shows that the second line was dropped, not queued or swapped in.
    RunFrames(1);
    EXPECT_EQ(VoiceSource(manager).clipName(), "walk_1");
    manager.StopVOICE();
    EXPECT_FALSE(VoiceSource(manager).isPlaying());
    manager.PlayVOICE("die_1", 0.5f, 0);
    EXPECT_TRUE(VoiceSource(manager).isPlaying());
    EXPECT_EQ(VoiceSource(manager).clipName(), "die_1");
    RunFrames(30);  // the half-second line has ended: the source is free again
    manager.PlayVOICE("clear_1", 0.7f, 0.24f);
    RunFrames(14);
    EXPECT_FALSE(VoiceSource(manager).isPlaying());
    RunFrames(1);
    EXPECT_EQ(VoiceSource(manager).clipName(), "clear_1");
    EXPECT_TRUE(VoiceSource(manager).isPlaying());
}

TEST_F(AudioManagerTest, VoiceLinesNeedTheWalkersLoadedSet) {
    AudioManager& manager = StartManager();
    manager.PlayVOICE("walk_1", 0.7f, 0);  // no voices in the scene
    EXPECT_FALSE(VoiceSource(manager).isPlaying());

    TestVoices& voices = VoicesOf(Voice::VoiceType::M_01);
    // A line asked for during loading is lost: the next frame completes the set, yet the source
    // stays silent.
    manager.PlayVOICE("walk_1", 0.7f, 0);  // the set is still loading
    RunFrames(1);
    EXPECT_FALSE(VoiceSource(manager).isPlaying());
    manager.PlayVOICE("walk_3", 0.7f, 0);  // no such line
    EXPECT_FALSE(VoiceSource(manager).isPlaying());
    manager.PlayVOICE("walk_1", 0.7f, 0);
    ASSERT_TRUE(VoiceSource(manager).isPlaying());
    EXPECT_EQ(VoiceSource(manager).clip(), ShareClip(voices.clips.at("walk_1")));

    // Another character: until its set has loaded, its lines play nothing.
    manager.StopVOICE();
    // The voice source was stopped first, since a line still playing would itself cause the next
    // one to be dropped and hide the effect of the missing set.
    LoadInto(voices, Voice::VoiceType::F_01);
    manager.PlayVOICE("clear_1", 0.7f, 0);
    EXPECT_FALSE(VoiceSource(manager).isPlaying());
    RunFrames(1);
    manager.PlayVOICE("clear_1", 0.7f, 0);
    ASSERT_TRUE(VoiceSource(manager).isPlaying());
    // Both voice sets hold a line named clear_1, so the key is what proves that the clip comes
    // from the new character.
    EXPECT_EQ(voices.clips.at("clear_1").key(), "Voice/F_01/clear_1");
    EXPECT_EQ(VoiceSource(manager).clip().get(), voices.clips.at("clear_1").Get());
}

TEST_F(AudioManagerTest, ZeroVolumeALLMutesAndSetVolumeALLRestoresTheSavedLevels) {
    Save().SetFloat(SaveConst::KEY_SE_VOLUME, 5);
    AudioManager& manager = StartManager();
    manager.ZeroVolumeALL();
    EXPECT_EQ(Db("BGM"), -80.0f);
    EXPECT_EQ(Db("SE"), -80.0f);
    EXPECT_EQ(Db("VOICE"), -80.0f);
    // The fallback of -1 could not be mistaken for the saved 5. Muting touches the mixer and not
    // the store, which is what lets SetVolumeALL bring the levels back.
    EXPECT_FLOAT_EQ(Save().GetFloat(SaveConst::KEY_SE_VOLUME, -1), 5.0f);  // the saved level is kept
    EXPECT_FALSE(Save().ContainsKey(SaveConst::KEY_BGM_VOLUME));
    manager.SetVolumeALL();
    // No music level was ever saved, so the default level 10 applies, which is 0 dB.
    EXPECT_EQ(Db("BGM"), 0.0f);
    EXPECT_NEAR(Db("SE"), -10.0f, 1e-4f);
    EXPECT_EQ(Db("VOICE"), 0.0f);
}

TEST_F(AudioManagerTest, EachChannelLevelReachesItsOwnParameter) {
    AudioManager& manager = StartManager();
    struct Case {
        float level;
        float db;
    };
    // The expected values follow 10 * log2(level / 10): level 5 gives -10 and level 1 gives
    // -33.22. Level 0 and below stay at -80, and levels above 10 stay at 0.
    const std::vector<Case> cases{{10, 0}, {5, -10}, {1, -33.22f}, {0, -80}, {-3, -80}, {12, 0}};
    for (const Case& c : cases) {
        manager.SetVolumeBGM(c.level);
        // Effects get half the level and voice a fixed 10, so a value sent to the wrong channel
        // would show. For level 10, music is at 0 dB and effects, at level 5, are at -10 dB.
        manager.SetVolumeSE(c.level / 2);
        manager.SetVolumeVOICE(10);
        EXPECT_NEAR(Db("BGM"), c.db, 0.01f) << c.level;
        EXPECT_NEAR(Db("SE"), SoundUtil::CalcGetVolumeForMixer(c.level / 20), 1e-5f) << c.level;
        EXPECT_EQ(Db("VOICE"), 0.0f);
        manager.SetVolumeVOICE(c.level);
        EXPECT_NEAR(Db("VOICE"), c.db, 0.01f) << c.level;
    }
}

}  // namespace
}  // namespace ew::test
