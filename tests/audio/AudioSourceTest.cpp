/*
 * Plays sounds through components on game objects and checks the resulting mixer output, first
 * with clips set directly and then with clips named by key in prefab data. A source starts voices
 * on the world's mixer, and later changes to its volume, mute, group or loop must reach the voice
 * already playing. Enabling, disabling and destroying objects start or end voices too. Keyed clips
 * come from a catalogue over a temporary folder and arrive on a later frame, so frames have to run
 * between spawning a source and expecting sound.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>

#include "AudioTestSupport.h"
#include "assets/TempAssetFolder.h"
#include "platform/assets/AssetCatalogue.h"
#include "platform/audio/AudioListener.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/GameObject.h"
#include "platform/core/SceneFile.h"

namespace ew::test {
namespace {

using ::testing::HasSubstr;

class AudioSourceTest : public AudioWorldTest {
protected:
    // The component is added to an active object before it has a clip, so play on awake has
    // nothing to start and the test must call Play() itself. The world owns the object; the
    // reference is valid only until it is destroyed.
    AudioSource& MakeSource(std::shared_ptr<const AudioClip> clip, const std::string& group = "Effects") {
        GameObject& go = world->CreateGameObject("Speaker");
        auto& source = go.AddComponent<AudioSource>();
        source.SetOutputGroup(group);
        source.SetClip(std::move(clip));
        return source;
    }
    // Half a second: exactly 30 frames of 1/60 s.
    std::shared_ptr<const AudioClip> halfSecond = ConstantClip(0.5, 0.4f, 0.4f);
};

TEST_F(AudioSourceTest, ANonLoopingClipEndsAfterExactlyItsLength) {
    AudioSource& source = MakeSource(halfSecond);
    EXPECT_FALSE(source.isPlaying());  // play on awake found no clip yet
    source.Play();
    EXPECT_TRUE(source.isPlaying());
    EXPECT_EQ(source.clipName(), "Tone");
    // One frame is 800 output frames at 48 kHz, so 29 of them reach 23200 of the clip's 24000. The
    // thirtieth reaches the end exactly and must also finish the sound.
    RunFrames(29);
    EXPECT_TRUE(source.isPlaying());
    EXPECT_NEAR(source.time(), 29.0f / 60.0f, 1e-4f);
    RunFrames(1);
    EXPECT_FALSE(source.isPlaying());
    EXPECT_EQ(source.time(), 0.0f);
    EXPECT_EQ(mixer.PlayingVoiceCount(), 0);
}

TEST_F(AudioSourceTest, ALoopingClipKeepsPlayingAndWrapsItsTime) {
    AudioSource& source = MakeSource(halfSecond);
    source.SetLoop(true);
    source.Play();
    RunFrames(45);
    EXPECT_TRUE(source.isPlaying());
    // 45 frames are 0.75 s, which is one full pass of 0.5 s and 0.25 s of the next.
    EXPECT_NEAR(source.time(), 0.25f, 1e-4f);
    source.SetLoop(false);  // takes effect on the playing sound
    // The remaining 0.25 s are exactly 15 frames, so the sound ends with the current pass instead
    // of wrapping again.
    RunFrames(15);
    EXPECT_FALSE(source.isPlaying());
}

TEST_F(AudioSourceTest, StopPauseUnPauseAndRestart) {
    AudioSource& source = MakeSource(halfSecond);
    source.Play();
    RunFrames(6);
    source.Pause();
    EXPECT_FALSE(source.isPlaying());
    // A paused sound keeps its position: 0.1 s from the first six frames, however many frames
    // pass, and 0.2 s after six more once it resumes.
    RunFrames(10);
    EXPECT_NEAR(source.time(), 0.1f, 1e-4f);
    EXPECT_EQ(MixLevel(), 0.0f);
    source.UnPause();
    RunFrames(6);
    EXPECT_TRUE(source.isPlaying());
    EXPECT_NEAR(source.time(), 0.2f, 1e-4f);
    // Play() on a source that is already playing starts again from the beginning.
    source.Play();
    EXPECT_NEAR(source.time(), 0.0f, 1e-6f);
    source.Stop();
    EXPECT_FALSE(source.isPlaying());
    EXPECT_EQ(source.time(), 0.0f);
    EXPECT_EQ(MixLevel(), 0.0f);
}

TEST_F(AudioSourceTest, VolumeMuteAndGroupReachThePlayingSound) {
    AudioSource& source = MakeSource(ConstantClip(5.0, 0.4f, 0.4f));
    source.Play();
    EXPECT_NEAR(MixLevel(), 0.4f, 1e-6f);
    source.SetVolume(0.5f);
    EXPECT_NEAR(MixLevel(), 0.2f, 1e-6f);
    // The factors multiply on the live voice: 0.4 * 0.5 volume * 0.5 group gain = 0.1. Moving to
    // Music, still at 0 dB, brings it back to 0.2.
    mixer.SetFloat("Effects", -6.0206f);
    EXPECT_NEAR(MixLevel(), 0.1f, 1e-5f);
    source.SetOutputGroup("Music");
    EXPECT_NEAR(MixLevel(), 0.2f, 1e-6f);
    source.SetMute(true);
    EXPECT_EQ(MixLevel(), 0.0f);
    EXPECT_TRUE(source.isPlaying());  // muted sounds keep running
    source.SetVolume(7.0f);
    EXPECT_EQ(source.volume(), 1.0f);
}

TEST_F(AudioSourceTest, AnUnknownGroupPlaysStraightOutAndIsReportedOnce) {
    AudioSource& source = MakeSource(ConstantClip(5.0, 0.4f, 0.4f), "Ambience");
    // With Effects silenced, a full 0.4 shows that an unknown group does not fall back to that
    // one.
    mixer.SetFloat("Effects", -80);
    source.Play();
    // The second call restarts the sound and does not add another, or the level would be 0.8. It
    // must not repeat the log line either.
    source.Play();
    EXPECT_NEAR(MixLevel(), 0.4f, 1e-6f);
    EXPECT_EQ(LogCount("the mixer has no group 'Ambience'"), 1);
}

TEST_F(AudioSourceTest, DestroyingOrDisablingTheObjectStopsItsSound) {
    AudioSource& kept = MakeSource(halfSecond);
    kept.Play();
    AudioSource& destroyed = MakeSource(halfSecond);
    destroyed.Play();
    AudioSource& disabled = MakeSource(halfSecond);
    disabled.Play();
    ASSERT_EQ(mixer.PlayingVoiceCount(), 3);

    // No frame runs between these calls and the count, so both voices must end at once and not at
    // the next update.
    world->Destroy(destroyed.gameObject());
    disabled.gameObject().SetActive(false);
    EXPECT_EQ(mixer.PlayingVoiceCount(), 1);
    EXPECT_TRUE(kept.isPlaying());
    EXPECT_FALSE(disabled.isPlaying());
    disabled.Play();  // a disabled source does not play
    EXPECT_FALSE(disabled.isPlaying());
}

TEST_F(AudioSourceTest, DestroyingTheComponentInAFrameStopsItsSound) {
    AudioSource& source = MakeSource(halfSecond);
    source.Play();
    world->Destroy(source);
    RunFrames(1);
    EXPECT_EQ(mixer.PlayingVoiceCount(), 0);
}

TEST_F(AudioSourceTest, PlayOnAwakeStartsTheSoundEachTimeTheSourceIsEnabled) {
    GameObject& go = world->CreateGameObject("Speaker");
    // Inactive while it is set up, so the clip is already there when the source is first enabled.
    // This is the reverse of the order in MakeSource.
    go.SetActive(false);
    auto& source = go.AddComponent<AudioSource>();
    source.SetClip(halfSecond);
    go.SetActive(true);
    EXPECT_TRUE(source.isPlaying());
    RunFrames(10);
    source.SetEnabled(false);
    source.SetEnabled(true);
    // Ten frames had moved the sound to about 0.17 s; enabling the source again starts it from 0
    // and does not resume it.
    EXPECT_NEAR(source.time(), 0.0f, 1e-6f);
    EXPECT_TRUE(source.isPlaying());

    source.SetPlayOnAwake(false);
    go.SetActive(false);
    go.SetActive(true);
    EXPECT_FALSE(source.isPlaying());
}

TEST_F(AudioSourceTest, OneShotsOverlapTheClipAndStopEndsThem) {
    AudioSource& source = MakeSource(ConstantClip(5.0, 0.4f, 0.4f));
    source.SetVolume(0.5f);
    source.PlayOneShot(ConstantClip(0.1, 0.2f, 0.2f, 1, AudioMixer::kSampleRate, "Pop"), 0.5f);
    // A one-shot alone makes the source count as playing, although Play() has not been called.
    EXPECT_TRUE(source.isPlaying());
    // The one-shot is scaled by the source's volume and its own factor: 0.2 * 0.5 * 0.5.
    EXPECT_NEAR(MixLevel(), 0.05f, 1e-6f);
    source.Play();
    source.PlayOneShot(ConstantClip(0.1, 0.2f, 0.2f, 1, AudioMixer::kSampleRate, "Pop"));
    // Neither Play() nor a second one-shot cuts off the first, so three sounds add up: the clip at
    // 0.4 * 0.5, the first one-shot at 0.05 and the new one at 0.2 * 0.5.
    EXPECT_NEAR(MixLevel(), 0.2f + 0.05f + 0.1f, 1e-6f);
    source.Stop();
    EXPECT_FALSE(source.isPlaying());
    EXPECT_EQ(MixLevel(), 0.0f);
}

TEST_F(AudioSourceTest, WithoutAMixerNothingSoundsAndOneLineSaysWhy) {
    ComponentRegistry bare;
    // A separate world, because the fixture's own already has a mixer.
    World silent(bare);
    auto& source = silent.CreateGameObject("Speaker").AddComponent<AudioSource>();
    source.SetClip(halfSecond);
    source.Play();
    source.Play();
    EXPECT_FALSE(source.isPlaying());
    // An ASSERT, since the next line reads the first element; both Play() calls share that one
    // line.
    ASSERT_EQ(silent.logLines().size(), 1u);
    EXPECT_THAT(silent.logLines()[0], HasSubstr("the world has no AudioMixer"));
}

TEST_F(AudioSourceTest, ASecondActiveListenerIsReported) {
    world->CreateGameObject("Ears").AddComponent<AudioListener>();
    EXPECT_EQ(mixer.listenerCount(), 1);
    GameObject& second = world->CreateGameObject("MoreEars");
    second.AddComponent<AudioListener>();
    EXPECT_EQ(mixer.listenerCount(), 2);
    EXPECT_EQ(LogCount("more than one audio listener"), 1);
    // The count must drop as soon as the object is destroyed, without a frame in between.
    world->Destroy(second);
    EXPECT_EQ(mixer.listenerCount(), 1);
    // Heard with or without a listener.
    MakeSource(ConstantClip(1.0, 0.3f, 0.3f)).Play();
    EXPECT_NEAR(MixLevel(), 0.3f, 1e-6f);
}

// Sources described in data, with clips named by key and loaded through the catalogue.
class AudioSourceAssetTest : public AudioSourceTest {
protected:
    AudioSourceAssetTest() {
        RegisterAudioAssetKinds(catalogue);
        WavBuilder tone;
        tone.sampleRate = 24000;                             // kept so; the mixer resamples as it plays
        tone.Pcm16(std::vector<std::int16_t>(12000, 8192));  // 0.5 s of 0.25
        folder.Write("sound/tone.wav", tone.BuildString());
        // The broken files exist and have valid catalogue entries, so these clips pass the key
        // check and fail only in decoding.
        folder.Write("sound/broken.wav", "RIFF");
        folder.Write("sound/song.ogg", "not vorbis");
        folder.Write("catalogue.json", R"({"format": 1, "assets": [
            {"key": "Sound/Tone", "path": "sound/tone.wav", "kind": "wav"},
            {"key": "Sound/Broken", "path": "sound/broken.wav", "kind": "wav"},
            {"key": "Sound/Song", "path": "sound/song.ogg", "kind": "ogg"}]})");
        catalogue.AddManifest(folder.Path("catalogue.json"));
        // Lets prefab loading refuse keys that the catalogue does not know.
        world->SetAssetKeyCheck([this](const std::string& key) { return catalogue.Contains(key); });
    }
    // The fields are pasted as raw JSON after the type entry, so they must be complete "name":
    // value pairs with no trailing comma. Bad data makes this throw DataError.
    AudioSource& Spawn(const std::string& fields) {
        const Prefab prefab = Prefab::FromText(
            R"({"format": 1, "objects": [{"name": "Speaker", "components": [{"type": "AudioSource", )" +
                fields + "}]}]}",
            "speaker.json", world->fileOptions());
        return *world->Instantiate(prefab).GetComponent<AudioSource>();
    }

    testing_support::TempAssetFolder folder;
    // Initialised after the base fixture has created the world and before the constructor body
    // runs, so the constructor can already use it.
    AssetCatalogue& catalogue = world->AddSystem<AssetCatalogue>(*world);
};

TEST_F(AudioSourceAssetTest, AKeyedClipLoadsOnWakeAndPlaysOnAwake) {
    AudioSource& source = Spawn(R"("clip": "Sound/Tone", "volume": 0.5, "loop": true, "output": "Voice")");
    EXPECT_FALSE(source.isPlaying());  // loads complete on a later frame
    RunFrames(1);
    ASSERT_TRUE(source.isPlaying());
    // The clip is named after the last part of its key, which is also the name that decoding
    // errors carry.
    EXPECT_EQ(source.clipName(), "Tone");
    EXPECT_EQ(source.clip()->sampleRate(), 24000);
    EXPECT_EQ(source.clip()->format(), AudioClip::Format::Pcm16);
    EXPECT_NEAR(source.clip()->length(), 0.5, 1e-9);
    EXPECT_TRUE(source.loop());
    mixer.SetFloat("Voice", -6.0206f);
    EXPECT_NEAR(MixLevel(), 0.25f * 0.5f * 0.5f, 1e-5f);
    // One second is twice the clip's length, so it can still be playing only because it loops.
    RunFrames(60);
    EXPECT_TRUE(source.isPlaying());
}

TEST_F(AudioSourceAssetTest, WithoutPlayOnAwakeTheLoadedClipWaitsForPlay) {
    AudioSource& source = Spawn(R"("clip": "Sound/Tone", "playOnAwake": false)");
    source.Play();  // before the clip has arrived: starts it on arrival
    RunFrames(1);
    EXPECT_TRUE(source.isPlaying());
    // Playback is not requested here, yet the clip must still load; only the start is held back.
    AudioSource& idle = Spawn(R"("clip": "Sound/Tone", "playOnAwake": false)");
    RunFrames(1);
    EXPECT_EQ(idle.clipName(), "Tone");
    EXPECT_FALSE(idle.isPlaying());
}

TEST_F(AudioSourceAssetTest, AClipThatCannotBeDecodedIsLoggedAndNothingPlays) {
    // Play on awake is left at its default, so a readable clip would have started by itself.
    AudioSource& wav = Spawn(R"("clip": "Sound/Broken")");
    AudioSource& ogg = Spawn(R"("clip": "Sound/Song")");
    RunFrames(1);
    EXPECT_FALSE(wav.isPlaying());
    EXPECT_FALSE(ogg.isPlaying());
    EXPECT_EQ(LogCount("cannot load the clip 'Sound/Broken'"), 1);
    EXPECT_EQ(LogCount("Broken: WAV: the file is too short"), 1);
    EXPECT_EQ(LogCount("Song: Ogg Vorbis: not a readable Ogg Vorbis stream"), 1);
}

TEST_F(AudioSourceAssetTest, ASourceDestroyedWhileItsClipLoadsStaysSilent) {
    AudioSource& source = Spawn(R"("clip": "Sound/Tone")");
    // No frame has run yet, so the clip is still on its way. The reference must not be used from
    // here on.
    world->Destroy(source.gameObject());
    // Gives the clip time to arrive, so a late start of the destroyed source would show up in the
    // count.
    RunFrames(2);
    EXPECT_EQ(mixer.PlayingVoiceCount(), 0);
}

TEST_F(AudioSourceAssetTest, SceneDataIsCheckedAgainstTheCatalogueAndTheFieldTypes) {
    EXPECT_THROW(Spawn(R"("clip": "Sound/Missing")"), DataError);
    EXPECT_THROW(Spawn(R"("volume": "loud")"), DataError);
    // A number is not accepted for a boolean, not even 1.
    EXPECT_THROW(Spawn(R"("loop": 1)"), DataError);
    // Wrong types are errors, but a value out of range is clamped, so volume 4 becomes 1. A null
    // clip is valid and means no clip.
    AudioSource& copy = Spawn(R"("clip": null, "volume": 4, "mute": true)");
    EXPECT_EQ(copy.volume(), 1.0f);
    EXPECT_TRUE(copy.mute());
    EXPECT_TRUE(copy.clipKey().empty());
}

}  // namespace
}  // namespace ew::test
