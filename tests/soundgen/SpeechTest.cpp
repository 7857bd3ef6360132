// Speech through espeak-ng: recipe text reaches it only as text, its streamed output is read, and
// the cleaned line is trimmed and normalised. (Its sound differs between espeak-ng versions, so
// nothing here compares speech samples.)
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>

#include "soundgen/Levels.h"
#include "soundgen/SpeechSynth.h"
#include "soundgen/VoiceSet.h"

namespace ew::soundgen {
namespace {

using ::testing::HasSubstr;

const SpeechSynth kSpeech(EMBERWALK_ESPEAK_NG);

TEST(SpeechTest, TextThatLooksLikeOptionsOrCommandsIsOnlySpoken) {
    const auto marker = std::filesystem::temp_directory_path() / "soundgen-speech-marker";
    std::filesystem::remove(marker);
    // As options "-v" would pick a voice that does not exist and "-w" would write a file; through
    // a shell the text would run a command. Spoken, it is just a short line.
    const std::string text = "-v nosuchvoice -w " + marker.string() + "; touch " + marker.string();
    const auto sound = kSpeech.Speak(SpeechVoice{}, text, "test");
    EXPECT_GT(sound.sampleRate, 0);
    EXPECT_GT(sound.samples.size(), static_cast<std::size_t>(sound.sampleRate / 2));
    EXPECT_FALSE(std::filesystem::exists(marker));
}

TEST(SpeechTest, VoiceNamesAreCheckedBeforeTheyBecomeArguments) {
    for (const char* good : {"en", "en+m1", "en-us+f2", "en_GB"})
        EXPECT_TRUE(SpeechSynth::ValidVariant(good)) << good;
    for (const char* bad : {"", "-p", "en m1", "en;rm", "en/../x", "en$HOME"})
        EXPECT_FALSE(SpeechSynth::ValidVariant(bad)) << bad;
    SpeechVoice unknown;
    unknown.variant = "zz-nosuchvoice";
    EXPECT_THAT([&] { kSpeech.Speak(unknown, "Hi", "Voice/M_01/walk_1"); },
                ::testing::ThrowsMessage<std::runtime_error>(HasSubstr("Voice/M_01/walk_1")));
}

TEST(SpeechTest, StreamedWavSizesAreBoundedByTheBytesGiven) {
    // A writer on a pipe cannot seek back, so the RIFF and data sizes are left huge.
    std::vector<std::uint8_t> b = {'R', 'I',  'F',  'F',  0x24, 0xF0, 0xFF, 0x7F, 'W',  'A',  'V', 'E',  'f',
                                   'm', 't',  ' ',  16,   0,    0,    0,    1,    0,    1,    0,   0x22, 0x56,
                                   0,   0,    0x44, 0xAC, 0,    0,    2,    0,    16,   0,    'd', 'a',  't',
                                   'a', 0x00, 0xF0, 0xFF, 0x7F, 0x00, 0x40, 0x00, 0xC0, 0xFF, 0x7F};
    const auto sound = ReadStreamedWav(b, "test");
    EXPECT_EQ(sound.sampleRate, 22050);
    ASSERT_EQ(sound.samples.size(), 3u);
    EXPECT_FLOAT_EQ(sound.samples[0], 0.5f);
    EXPECT_FLOAT_EQ(sound.samples[1], -0.5f);
    b[20] = 3;  // float samples
    EXPECT_THROW(ReadStreamedWav(b, "test"), std::runtime_error);
}

TEST(SpeechTest, CleaningTrimsTheSilenceAndNormalises) {
    MonoSound raw{22050, std::vector<float>(22050, 0.0f)};
    for (int i = 0; i < 2205; ++i)
        raw.samples[4410 + static_cast<std::size_t>(i)] = static_cast<float>(0.1 * std::sin(i * 0.3));
    const auto clean = CleanSpeech(raw, "test");
    // 0.1 s of sound, 10 ms kept before it and 40 ms after it.
    EXPECT_NEAR(static_cast<double>(clean.size()) / 22050, 0.15, 0.005);
    EXPECT_NEAR(Measure(clean).peak, kTargetPeak, 1e-6);
    EXPECT_EQ(clean.front(), 0.0f);
    EXPECT_EQ(clean.back(), 0.0f);
    EXPECT_THROW(CleanSpeech(MonoSound{22050, std::vector<float>(100, 0.0f)}, "test"), std::runtime_error);
}

}  // namespace
}  // namespace ew::soundgen
