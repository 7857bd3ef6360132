/*
 * Starts voices on a mixer and checks the output level and playback position they reach. Play()
 * returns an id, and the later calls on that voice go through it. A voice's samples are scaled by
 * its volume and its group's gain, summed with the other voices and clipped, so clips of constant
 * level give a predictable result at any frame. Without a device the voices move when Mix() is
 * called or the world runs a frame; with one, SDL's audio thread pulls the mix and the test has to
 * wait for it.
 */
#include <SDL.h>
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <limits>
#include <stdexcept>
#include <thread>

#include "AudioTestSupport.h"
#include "platform/audio/AudioDecoding.h"

namespace ew::test {
namespace {

using ::testing::HasSubstr;

using AudioMixerTest = AudioWorldTest;

TEST_F(AudioMixerTest, GroupParametersAreNamedLikeTheGroupsAndClamped) {
    // Starts at a value other than the default, so the 0 expected below shows that GetFloat wrote
    // it.
    float db = 1;
    EXPECT_TRUE(mixer.GetFloat("Music", db));
    EXPECT_EQ(db, 0.0f);
    EXPECT_FALSE(mixer.GetFloat("Master", db));
    EXPECT_FALSE(mixer.SetFloat("Master", -3));
    EXPECT_EQ(mixer.GroupIndex("Voice"), 2);
    // Group names are case-sensitive, and an unknown one gives -1.
    EXPECT_EQ(mixer.GroupIndex("voice"), -1);

    // Levels are held between -80 and 20 dB, and minus infinity counts as below the range, not as
    // invalid.
    const std::vector<std::pair<float, float>> clamps = {
        {-10, -10}, {-200, -80}, {50, 20}, {-std::numeric_limits<float>::infinity(), -80}};
    for (const auto& [set, expected] : clamps) {
        ASSERT_TRUE(mixer.SetFloat("Effects", set));
        ASSERT_TRUE(mixer.GetFloat("Effects", db));
        EXPECT_EQ(db, expected) << set;
    }
    // NaN cannot be clamped, so it is refused and the old level stays. That level is the -80 left
    // by the last entry of the list above, so the order of the entries matters here.
    EXPECT_FALSE(mixer.SetFloat("Effects", std::numeric_limits<float>::quiet_NaN()));
    ASSERT_TRUE(mixer.GetFloat("Effects", db));
    EXPECT_EQ(db, -80.0f);
}

TEST(AudioMixerOptionsTest, RefusesBadGroupListsAndVoiceCounts) {
    ComponentRegistry registry;
    World world(registry);
    EXPECT_THROW(AudioMixer(world, AudioMixerOptions{.groups = {"A", "B", "A"}}), std::invalid_argument);
    EXPECT_THROW(AudioMixer(world, AudioMixerOptions{.groups = {""}}), std::invalid_argument);
    AudioMixerOptions noVoices;
    noVoices.voices = 0;
    EXPECT_THROW(AudioMixer(world, noVoices), std::invalid_argument);
    // An empty group list is valid, unlike an empty or repeated name; lookups then simply fail.
    const AudioMixer none(world, AudioMixerOptions{});
    float db = 0;
    EXPECT_FALSE(none.GetFloat("BGM", db));  // the engine knows no group names of its own
}

// The expected level is 0.4 times the volume, limited to 1, times 10^(dB/20), or 0 when muted.
// With -6.0206 dB, a factor of 0.5, and volume 0.5 this gives 0.4 * 0.5 * 0.5 = 0.1.
struct GainCase {
    const char* name;
    float groupDb;
    float volume;
    bool mute;
    float expected;  // output for a clip of constant 0.4
};

// WithParamInterface adds only the parameter. TestWithParam would bring in ::testing::Test a
// second time, next to the one AudioWorldTest already derives from.
class AudioMixerGainTest : public AudioWorldTest, public ::testing::WithParamInterface<GainCase> {};

TEST_P(AudioMixerGainTest, ScalesTheClipByGroupVolumeAndMute) {
    const GainCase& c = GetParam();
    ASSERT_TRUE(mixer.SetFloat("Effects", c.groupDb));
    AudioVoiceSettings s;
    s.group = mixer.GroupIndex("Effects");
    s.volume = c.volume;
    s.mute = c.mute;
    ASSERT_TRUE(mixer.Play(ConstantClip(1.0, 0.4f, 0.4f), s).valid());
    std::vector<float> block(2 * 256);
    mixer.Mix(block);
    // Checking from the first sample on means the gain must apply at once, with no fade-in. The
    // tolerance also makes -80 dB a true mute: as a plain factor of 0.0001 it would leave 0.00004,
    // which is more than 0.00001.
    for (float x : block) ASSERT_NEAR(x, c.expected, 1e-5f);
}

INSTANTIATE_TEST_SUITE_P(Cases, AudioMixerGainTest,
                         ::testing::Values(GainCase{"FullLevel", 0.0f, 1.0f, false, 0.4f},
                                           GainCase{"Minus6dBHalves", -6.0206f, 1.0f, false, 0.2f},
                                           GainCase{"Minus20dBIsATenth", -20.0f, 1.0f, false, 0.04f},
                                           GainCase{"Minus80dBIsSilent", -80.0f, 1.0f, false, 0.0f},
                                           GainCase{"Plus6dBDoubles", 6.0206f, 1.0f, false, 0.8f},
                                           GainCase{"VolumeQuarter", 0.0f, 0.25f, false, 0.1f},
                                           GainCase{"VolumeAndGroupMultiply", -6.0206f, 0.5f, false, 0.1f},
                                           GainCase{"VolumeAboveOneIsClamped", 0.0f, 3.0f, false, 0.4f},
                                           GainCase{"Muted", 0.0f, 1.0f, true, 0.0f}),
                         [](const ::testing::TestParamInfo<GainCase>& p) {
                             return std::string(p.param.name);
                         });

TEST_F(AudioMixerTest, GroupsAreIndependentAndUngroupedVoicesGoStraightOut) {
    ASSERT_TRUE(mixer.SetFloat("Music", -80));
    AudioVoiceSettings music;
    music.group = mixer.GroupIndex("Music");
    AudioVoiceSettings voice;
    voice.group = mixer.GroupIndex("Voice");
    mixer.Play(ConstantClip(1.0, 0.3f, 0.3f), music);
    mixer.Play(ConstantClip(1.0, 0.2f, 0.2f), voice);
    mixer.Play(ConstantClip(1.0, 0.1f, 0.1f), AudioVoiceSettings{});
    // Music is silenced at -80 dB, so only Voice and the ungrouped sound remain: 0.2 + 0.1.
    EXPECT_NEAR(MixLevel(), 0.3f, 1e-6f);
}

TEST_F(AudioMixerTest, StereoKeepsItsChannelsMonoFeedsBoth) {
    mixer.Play(ConstantClip(1.0, 0.5f, -0.25f, 2), AudioVoiceSettings{});
    EXPECT_NEAR(MixLevel(0), 0.5f, 1e-6f);
    EXPECT_NEAR(MixLevel(1), -0.25f, 1e-6f);
    mixer.Play(ConstantClip(1.0, 0.125f, 0.0f, 1), AudioVoiceSettings{});
    // Both voices sound now, and the mono clip adds 0.125 to either side: 0.5 + 0.125 on the left
    // and -0.25 + 0.125 on the right.
    EXPECT_NEAR(MixLevel(0), 0.625f, 1e-6f);
    EXPECT_NEAR(MixLevel(1), -0.125f, 1e-6f);
}

TEST_F(AudioMixerTest, TheSumIsClippedToFullScale) {
    // Three voices add up to 2.7 and -2.7, well beyond full scale on both sides.
    for (int i = 0; i < 3; ++i) mixer.Play(ConstantClip(1.0, 0.9f, -0.9f, 2), AudioVoiceSettings{});
    EXPECT_EQ(MixLevel(0), 1.0f);
    EXPECT_EQ(MixLevel(1), -1.0f);
}

TEST_F(AudioMixerTest, AClipAtAnotherRateIsSteppedToTheOutputRate) {
    // 24 kHz: two output frames per clip frame, so 0.5 s of it lasts 24000 output frames.
    const AudioVoiceId id = mixer.Play(ConstantClip(0.5, 0.5f, 0.5f, 1, 24000), AudioVoiceSettings{});
    std::vector<float> block(2 * 12000);
    mixer.Mix(block);
    EXPECT_NEAR(mixer.Time(id), 0.25, 1e-9);
    // The second block ends exactly on output frame 24000, and the voice must be finished by the
    // end of that call, not one mix later.
    mixer.Mix(block);
    EXPECT_FALSE(mixer.IsPlaying(id));
}

// A 16-bit clip played at its own rate against the same clip resampled to the output rate first,
// which is how clips used to be loaded. Lengths are whole output frames, so both loop alike.
struct RateCase {
    const char* name;
    int rate;
    int channels;
    bool loop;
    double seconds;
};

class AudioMixerRateTest : public AudioWorldTest, public ::testing::WithParamInterface<RateCase> {
protected:
    // Plays the clip alone from its start and returns interleaved stereo. The voice is stopped
    // before returning, since a looping clip would otherwise sound on into the next call's output.
    // EXPECT is used because ASSERT cannot return from a function with a result.
    std::vector<float> MixAll(std::shared_ptr<const AudioClip> clip, std::size_t frames) {
        AudioVoiceSettings s;
        s.loop = GetParam().loop;
        const AudioVoiceId id = mixer.Play(std::move(clip), s);
        EXPECT_TRUE(id.valid());
        std::vector<float> out(2 * frames);
        mixer.Mix(out);
        mixer.Stop(id);
        return out;
    }
};

TEST_P(AudioMixerRateTest, SoundsLikeTheClipResampledAhead) {
    const RateCase& c = GetParam();
    WavBuilder wav;
    wav.sampleRate = static_cast<std::uint32_t>(c.rate);
    wav.channels = static_cast<std::uint16_t>(c.channels);
    // 200 Hz fits the clip's length a whole number of times, so a loop joins smoothly.
    const auto frames = static_cast<int>(std::lround(c.seconds * c.rate));
    std::vector<std::int16_t> samples;
    for (int i = 0; i < frames; ++i) {
        const double phase = 2 * M_PI * 200 * i / c.rate;
        samples.push_back(static_cast<std::int16_t>(std::lround(16000 * std::sin(phase))));
        // The right channel differs in amplitude, sign and phase, so swapped or duplicated
        // channels cannot pass.
        if (c.channels == 2)
            samples.push_back(static_cast<std::int16_t>(std::lround(-9000 * std::cos(phase))));
    }
    const auto clip = std::make_shared<const AudioClip>(DecodeWav(wav.Pcm16(samples).Build(), "Tone"));
    // Without this the comparison could pass without ever playing 16-bit samples.
    ASSERT_EQ(clip->format(), AudioClip::Format::Pcm16);
    const auto ahead = std::make_shared<const AudioClip>(ResampleClip(*clip, AudioMixer::kSampleRate));

    const auto pass = static_cast<std::size_t>(std::lround(c.seconds * AudioMixer::kSampleRate));
    // Three passes let a looping clip wrap twice; for one that plays once, the last two must be
    // silent in both versions.
    const std::size_t total = 3 * pass;
    // The steepest change of a sine per sample is its phase step times its amplitude. The
    // amplitude is 16000 / 32768, taken as 0.5, so at 22050 Hz the limit is about 0.028.
    const double largestStep = 2 * M_PI * 200 / c.rate * 0.5;
    const std::vector<float> played = MixAll(clip, total);
    const std::vector<float> expected = MixAll(ahead, total);
    // The wider tolerance covers only positions after the last clip frame. With 2205 frames at
    // 22050 Hz, a pass is 4800 output frames and just 4798 and 4799 qualify.
    for (std::size_t i = 0; i < total; ++i) {
        // Past its last frame a looping clip now blends into its first one, where the resampled copy
        // held its last frame: a difference of at most the tone's largest step between two samples.
        const bool seam =
            c.loop && static_cast<double>(i % pass) * c.rate / AudioMixer::kSampleRate > frames - 1;
        for (std::size_t ch = 0; ch < 2; ++ch)
            ASSERT_NEAR(played[2 * i + ch], expected[2 * i + ch], seam ? largestStep : 1e-5) << "frame " << i;
    }
}

// Keep rate times seconds and 48000 times seconds whole when adding a case. A fractional length
// would let the two loops drift apart with each pass.
INSTANTIATE_TEST_SUITE_P(Cases, AudioMixerRateTest,
                         ::testing::Values(RateCase{"Mono22kOnce", 22050, 1, false, 0.1},
                                           RateCase{"Stereo22kLooping", 22050, 2, true, 0.1},
                                           RateCase{"Stereo11kLooping", 11025, 2, true, 0.2},
                                           RateCase{"Mono44kLooping", 44100, 1, true, 0.1}),
                         [](const ::testing::TestParamInfo<RateCase>& p) {
                             return std::string(p.param.name);
                         });

TEST_F(AudioMixerTest, AFullMixerDropsSoundsAndSaysSoOnce) {
    const auto clip = ConstantClip(1.0, 0.1f, 0.1f);
    // Eight voices fill the mixer. The two refused calls below yield invalid ids, share one log
    // line and leave the eight playing.
    for (int i = 0; i < 8; ++i) ASSERT_TRUE(mixer.Play(clip, AudioVoiceSettings{}).valid());
    EXPECT_FALSE(mixer.Play(clip, AudioVoiceSettings{}).valid());
    EXPECT_FALSE(mixer.Play(clip, AudioVoiceSettings{}).valid());
    EXPECT_EQ(LogCount("voices are in use"), 1);
    EXPECT_EQ(mixer.PlayingVoiceCount(), 8);
}

TEST_F(AudioMixerTest, AStaleIdNeverReachesTheVoiceThatReusedItsSlot) {
    const auto clip = ConstantClip(1.0, 0.1f, 0.1f);
    const AudioVoiceId first = mixer.Play(clip, AudioVoiceSettings{});
    mixer.Stop(first);
    const AudioVoiceId second = mixer.Play(clip, AudioVoiceSettings{});
    // The test proves something only if the slot really was reused. The two ids then name the same
    // slot, and the mixer must still tell them apart.
    ASSERT_EQ(second.slot, first.slot);
    mixer.Stop(first);
    mixer.SetPaused(first, true);
    EXPECT_TRUE(mixer.IsPlaying(second));
    EXPECT_FALSE(mixer.IsPlaying(first));
}

TEST_F(AudioMixerTest, TheNullDeviceAdvancesByTheFrameTimeAlsoWhenGameTimeStands) {
    const AudioVoiceId id = mixer.Play(ConstantClip(2.0, 0.1f, 0.1f), AudioVoiceSettings{});
    world->time().SetTimeScale(0);  // sound runs on real time, like the device's
    world->Frame(0.01f);
    // Playback moves in whole output frames, hence the tolerance of half a frame.
    EXPECT_NEAR(mixer.Time(id), 0.01, 0.5 / AudioMixer::kSampleRate);
    RunFrames(60);
    EXPECT_NEAR(mixer.Time(id), 1.01, 0.5 / AudioMixer::kSampleRate);
}

TEST_F(AudioMixerTest, AFrameLongerThanTheScratchBlockIsMixedWhole) {
    const AudioVoiceId id = mixer.Play(ConstantClip(2.0, 0.1f, 0.1f), AudioVoiceSettings{});
    // Half a second is 24000 output frames in a single step, none of which may be lost when the
    // work is split into blocks.
    world->Frame(0.5f);
    EXPECT_NEAR(mixer.Time(id), 0.5, 1e-9);
}

// SDL's audio driver is chosen by a hint; it is put back after each case.
class AudioDeviceTest : public ::testing::Test {
protected:
    static AudioMixerOptions DeviceOptions() {
        AudioMixerOptions o;
        o.nullDevice = false;
        return o;
    }
    // The hint is global to the process, so it would otherwise affect later tests. A destructor
    // also runs after a failed assertion.
    ~AudioDeviceTest() override { SDL_ResetHint(SDL_HINT_AUDIODRIVER); }
    ComponentRegistry registry;
    World world{registry};
};

TEST_F(AudioDeviceTest, AFailedDeviceFallsBackToTheNullDeviceWithOneLogLine) {
    // The hint has to be in place before the mixer is added, since hasDevice() is already settled
    // right after that.
    SDL_SetHint(SDL_HINT_AUDIODRIVER, "no-such-driver");
    AudioMixer& mixer = world.AddSystem<AudioMixer>(world, DeviceOptions());
    EXPECT_FALSE(mixer.hasDevice());
    ASSERT_EQ(world.logLines().size(), 1u);
    EXPECT_THAT(world.logLines()[0], HasSubstr("using the null device"));
    const AudioVoiceId id = mixer.Play(ConstantClip(1.0, 0.1f, 0.1f), AudioVoiceSettings{});
    // The fallback has to drive playback by frame time, just like a null device that was asked
    // for.
    world.Frame(0.25f);
    EXPECT_NEAR(mixer.Time(id), 0.25, 1e-9);
}

TEST_F(AudioDeviceTest, ADeviceMixesOnItsOwnThreadNotInRender) {
    SDL_SetHint(SDL_HINT_AUDIODRIVER, "dummy");
    AudioMixer& mixer = world.AddSystem<AudioMixer>(world, DeviceOptions());
    if (!mixer.hasDevice()) GTEST_SKIP() << "this SDL has no dummy audio driver";
    EXPECT_TRUE(world.logLines().empty());
    // Looping keeps the voice alive however long the wait below takes.
    const AudioVoiceId id = mixer.Play(ConstantClip(10.0, 0.1f, 0.1f), AudioVoiceSettings{.loop = true});
    world.Frame(5.0f);  // Render does not advance a voice that a device plays
    // If the frame had moved the voice, it would stand at 5 s or beyond. The audio thread may
    // already have played a little, so the limit leaves room instead of demanding 0.
    EXPECT_LT(mixer.Time(id), 4.0);
    // The device starts in its own time, so the test polls and gives up after ten seconds. The
    // steady clock keeps that limit independent of changes to the system time.
    const auto giveUp = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (mixer.Time(id) == 0.0 && std::chrono::steady_clock::now() < giveUp)
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    EXPECT_GT(mixer.Time(id), 0.0) << "the device never pulled the mix";
    EXPECT_TRUE(mixer.IsPlaying(id));
}

}  // namespace
}  // namespace ew::test
