/*
 * Feeds WAV and Ogg bytes built in memory to the decoders, and clips to the resampler, then checks
 * the samples or the error text that comes back. WavBuilder's public fields turn a well-formed
 * file into one particular malformed one, so they have to be set before Build() writes the bytes.
 * Refused input must surface as AudioDecodeError, with a message that starts with the clip name
 * and the format. The helpers Good(), With() and Prefix() derive the bad files from one small
 * valid file.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "AudioTestSupport.h"
#include "platform/audio/AudioDecoding.h"

namespace ew::test {
namespace {

using ::testing::ElementsAre;
using ::testing::HasSubstr;

// The fixed name matters: the malformed cases look for "Clip: WAV: " in the error text.
AudioClip Decode(const Bytes& bytes) {
    return DecodeWav(bytes, "Clip");
}

TEST(WavDecodingTest, ReadsPcm16MonoExactly) {
    WavBuilder wav;
    wav.sampleRate = 22050;
    wav.Pcm16({0, 16384, -32768, 32767});
    const AudioClip clip = Decode(wav.Build());
    EXPECT_EQ(clip.name(), "Clip");
    EXPECT_EQ(clip.sampleRate(), 22050);
    EXPECT_EQ(clip.channels(), 1);
    ASSERT_EQ(clip.frames(), 4);
    // Kept as the file's 16-bit samples, read as floats in [-1, 1).
    ASSERT_EQ(clip.format(), AudioClip::Format::Pcm16);
    EXPECT_THAT(clip.pcm16Samples(), ElementsAre(0, 16384, -32768, 32767));
    // Samples are divided by 32768, so 16384 reads as 0.5 and -32768 as exactly -1, while 32767
    // stays just below 1.
    EXPECT_FLOAT_EQ(clip.Sample(1), 0.5f);
    EXPECT_FLOAT_EQ(clip.Sample(2), -1.0f);
    EXPECT_FLOAT_EQ(clip.Sample(3), 32767.0f / 32768.0f);
}

TEST(WavDecodingTest, ReadsFloatStereoInterleaved) {
    WavBuilder wav;
    wav.channels = 2;
    wav.Float32({0.25f, -0.75f, 1.0f, 0.0f, -0.5f, 0.125f});
    const AudioClip clip = Decode(wav.Build());
    EXPECT_EQ(clip.channels(), 2);
    // A frame holds one sample per channel: six values over two channels make three frames.
    EXPECT_EQ(clip.frames(), 3);
    ASSERT_EQ(clip.format(), AudioClip::Format::Float);
    EXPECT_THAT(clip.floatSamples(), ElementsAre(0.25f, -0.75f, 1.0f, 0.0f, -0.5f, 0.125f));
}

TEST(WavDecodingTest, ReadsExtensibleFormatAndSkipsOtherChunksWithPadding) {
    WavBuilder wav;
    wav.extensible = true;
    wav.Pcm16({8192, -8192});
    WavBuilder::Chunk(wav.extraChunksBeforeFmt, "JUNK", Bytes{1, 2, 3});  // odd size: one pad byte
    // This payload is odd too, at five bytes, so a pad byte has to be skipped on both sides of the
    // fmt chunk. Without that, the next chunk header would be read one byte early.
    WavBuilder::Chunk(wav.extraChunksBeforeData, "LIST", Bytes{'I', 'N', 'F', 'O', 'x'});
    const AudioClip clip = Decode(wav.Build());
    ASSERT_EQ(clip.frames(), 2);
    EXPECT_FLOAT_EQ(clip.Sample(0), 0.25f);
    EXPECT_FLOAT_EQ(clip.Sample(1), -0.25f);
}

TEST(WavDecodingTest, NonFiniteFloatSamplesBecomeSilence) {
    WavBuilder wav;
    // NaN and infinity become 0, while a finite value out of range is clamped instead: 3.0 becomes
    // 1.0.
    wav.Float32({std::numeric_limits<float>::quiet_NaN(), std::numeric_limits<float>::infinity(), 3.0f});
    const AudioClip clip = Decode(wav.Build());
    EXPECT_THAT(clip.floatSamples(), ElementsAre(0.0f, 0.0f, 1.0f));
}

TEST(WavDecodingTest, DropsATrailingPartialFrame) {
    WavBuilder wav;
    wav.channels = 2;
    wav.Pcm16({100, 200, 300});  // one and a half stereo frames
    // The leftover sample 300 has no partner, so it is discarded without an error.
    EXPECT_EQ(Decode(wav.Build()).frames(), 1);
}

// One malformed file and a part of the message it must cause. The bytes come from a function, so
// they are built when the case runs and not while tests are being registered. The name becomes
// part of the test's name, so it must be unique and made of letters and digits.
struct BadWav {
    const char* name;
    std::function<Bytes()> bytes;
    const char* message;
};

// n must not exceed b.size(), as the end iterator would then lie outside the buffer.
Bytes Prefix(const Bytes& b, std::size_t n) {
    return Bytes(b.begin(), b.begin() + static_cast<long>(n));
}
// Returned by value, so each case changes its own copy of the valid baseline.
WavBuilder Good() {
    WavBuilder w;
    w.Pcm16({1, 2, 3, 4});
    return w;
}
// The change runs after Good() has put the samples in and before Build() writes the bytes. A case
// can therefore alter one header field, such as bitsPerSample, and leave the sample data as it
// was.
template <class F>
Bytes With(F change) {
    WavBuilder w = Good();
    change(w);
    return w.Build();
}

class WavMalformedTest : public ::testing::TestWithParam<BadWav> {};

TEST_P(WavMalformedTest, FailsWithAClearMessage) {
    const BadWav& c = GetParam();
    try {
        Decode(c.bytes());
        // FAIL() records the failure and returns from the test. An exception of another type
        // passes the catch below and fails the test as well.
        FAIL() << "decoded a malformed file";
    } catch (const AudioDecodeError& e) {
        EXPECT_THAT(e.what(), HasSubstr("Clip: WAV: "));
        EXPECT_THAT(e.what(), HasSubstr(c.message));
    }
}

// FmtCutShort keeps the 12-byte RIFF header, the 8-byte fmt chunk header and 10 bytes of that
// chunk's body, so the chunk announces more than is left.
INSTANTIATE_TEST_SUITE_P(
    Cases, WavMalformedTest,
    ::testing::Values(
        BadWav{"Empty", [] { return Bytes{}; }, "too short for a RIFF header"},
        BadWav{"TruncatedHeader", [] { return Prefix(Good().Build(), 10); }, "too short for a RIFF header"},
        BadWav{"NotRiff", [] { return Bytes(44, 'x'); }, "not a RIFF WAVE file"},
        BadWav{"FmtCutShort", [] { return Prefix(Good().Build(), 12 + 8 + 10); },
               "fmt chunk runs past the end"},
        BadWav{"FmtTooShort",
               [] {
                   // The builder's own fmt chunk is switched off so that the 12-byte one is the
                   // only one found; a PCM fmt chunk needs 16 bytes.
                   WavBuilder w = Good();
                   w.writeFmt = false;
                   WavBuilder::Chunk(w.extraChunksBeforeFmt, "fmt ", Bytes(12, 0));
                   return w.Build();
               },
               "fmt chunk is too short"},
        BadWav{"DataLongerThanFile", [] { return With([](WavBuilder& w) { w.dataSizeOverride = 1000; }); },
               "data chunk runs past the end of the file"},
        BadWav{"DataSizeOverflows",
               [] { return With([](WavBuilder& w) { w.dataSizeOverride = 0x7FFFFFFF; }); },
               "data chunk runs past the end of the file"},
        BadWav{"OtherChunkPastEnd",
               [] {
                   // The tag and size are written by hand, with no body behind them. The size is
                   // close to 2^32, so adding it to a position in 32 bits would wrap to a small
                   // number and make the chunk seem to fit.
                   WavBuilder w = Good();
                   PutTag(w.extraChunksBeforeData, "LIST");
                   PutU32(w.extraChunksBeforeData, 0xFFFFFFF0u);
                   return w.Build();
               },
               "a chunk runs past the end of the file"},
        BadWav{"DataBeforeFmt", [] { return With([](WavBuilder& w) { w.dataBeforeFmt = true; }); },
               "data chunk comes before the fmt chunk"},
        BadWav{"NoFmt",
               [] {
                   // The data chunk is left out as well, because data with no fmt ahead of it is
                   // what DataBeforeFmt covers.
                   return With([](WavBuilder& w) {
                       w.writeFmt = false;
                       w.writeData = false;
                       WavBuilder::Chunk(w.extraChunksBeforeData, "JUNK", Bytes(6, 0));
                   });
               },
               "no fmt chunk"},
        BadWav{"NoData", [] { return With([](WavBuilder& w) { w.writeData = false; }); }, "no data chunk"},
        BadWav{"Adpcm", [] { return With([](WavBuilder& w) { w.format = 2; }); },
               "unsupported sample format 2"},
        BadWav{"ExtensibleAdpcm",
               [] {
                   // The message must still name format 2, so the decoder has to take the format
                   // from the extended part of the header and not from the outer tag.
                   return With([](WavBuilder& w) {
                       w.extensible = true;
                       w.format = 2;
                   });
               },
               "unsupported sample format 2"},
        BadWav{"Pcm8", [] { return With([](WavBuilder& w) { w.bitsPerSample = 8; }); }, "8 bits"},
        BadWav{"Pcm24", [] { return With([](WavBuilder& w) { w.bitsPerSample = 24; }); }, "24 bits"},
        BadWav{"Float64",
               [] {
                   // Format 3 is WAV's floating-point format, which is accepted at 32 bits, so
                   // only the width is refused here.
                   return With([](WavBuilder& w) {
                       w.format = 3;
                       w.bitsPerSample = 64;
                   });
               },
               "64 bits"},
        BadWav{"ThreeChannels", [] { return With([](WavBuilder& w) { w.channels = 3; }); },
               "channel count 3"},
        BadWav{"NoChannels", [] { return With([](WavBuilder& w) { w.channels = 0; }); }, "channel count 0"},
        BadWav{"ZeroRate", [] { return With([](WavBuilder& w) { w.sampleRate = 0; }); }, "sample rate 0"},
        BadWav{"HugeRate", [] { return With([](WavBuilder& w) { w.sampleRate = 4000000000u; }); },
               "unsupported sample rate"},
        BadWav{"BlockAlignWrong", [] { return With([](WavBuilder& w) { w.blockAlignOverride = 0; }); },
               "block size"}),
    [](const ::testing::TestParamInfo<BadWav>& p) { return std::string(p.param.name); });

// Every cut of a valid file either decodes or fails cleanly; the sanitizer build catches stray reads.
TEST(WavDecodingTest, EveryTruncationIsDecodedOrRefused) {
    WavBuilder w;
    w.channels = 2;
    w.Float32({0.1f, 0.2f, 0.3f, 0.4f});
    WavBuilder::Chunk(w.extraChunksBeforeData, "JUNK", Bytes{9});
    const Bytes full = w.Build();
    for (std::size_t n = 0; n <= full.size(); ++n) {
        // Each cut is copied into a vector of its own, which ends where the data ends, so the
        // sanitizer can notice a read of even one byte too many.
        const Bytes cut = Prefix(full, n);
        try {
            const AudioClip clip = Decode(cut);
            // Only n == full.size() may get here; each shorter prefix has to throw.
            EXPECT_EQ(n, full.size()) << "a cut file decoded at " << n << " bytes";
        } catch (const AudioDecodeError&) {
        }
    }
}

TEST(OggDecodingTest, RefusesWhatIsNotOggVorbis) {
    // The last case begins with the genuine "OggS" page marker, so recognising the marker alone is
    // not enough to accept a stream.
    const std::vector<std::pair<const char*, Bytes>> cases = {
        {"empty", Bytes{}},
        {"noise", Bytes(512, 0x5A)},
        {"a WAV file", Good().Build()},
        {"an Ogg page header only", Bytes{'O', 'g', 'g', 'S', 0, 2, 0, 0, 0, 0, 0, 0, 0, 0}},
    };
    for (const auto& [what, bytes] : cases) {
        try {
            DecodeOggVorbis(bytes, "Music");
            // ADD_FAILURE does not leave the test, so the remaining inputs are still tried.
            ADD_FAILURE() << "decoded " << what;
        } catch (const AudioDecodeError& e) {
            EXPECT_THAT(e.what(), HasSubstr("Music: Ogg Vorbis: not a readable Ogg Vorbis stream")) << what;
        }
    }
}

TEST(ResampleTest, DoublingTheRateInterpolatesLinearly) {
    const AudioClip clip("Up", 24000, 2, std::vector<float>{0.0f, 1.0f, 1.0f, -1.0f, 0.5f, 0.0f});
    const AudioClip out = ResampleClip(clip, 48000);
    EXPECT_EQ(out.name(), "Up");
    EXPECT_EQ(out.sampleRate(), 48000);
    ASSERT_EQ(out.frames(), 6);
    // Even output frames land on source frames and odd ones halfway between two: (1, -1) and (0.5,
    // 0) give (0.75, -0.5). The last source frame has no successor, so it is held and appears
    // twice.
    const std::vector<float> expected{0.0f,  1.0f,  0.5f, 0.0f, 1.0f, -1.0f,
                                      0.75f, -0.5f, 0.5f, 0.0f, 0.5f, 0.0f};
    for (std::size_t i = 0; i < expected.size(); ++i) EXPECT_FLOAT_EQ(out.Sample(i), expected[i]) << i;
}

TEST(ResampleTest, KeepsTheLengthInSeconds) {
    for (int rate : {8000, 11025, 22050, 44100, 96000}) {
        const auto clip = ConstantClip(0.5, 0.3f, 0.3f, 1, rate);
        const AudioClip out = ResampleClip(*clip, 48000);
        // The result has a whole number of frames, so its length may be off by half an output
        // frame. At 11025 Hz, for example, 5513 frames correspond to 24002.18 output frames, and
        // 24002 is 0.18 of a frame short.
        EXPECT_NEAR(out.length(), clip->length(), 0.5 / 48000) << rate;
        EXPECT_FLOAT_EQ(out.Sample(out.sampleCount() / 2), 0.3f) << rate;
    }
}

}  // namespace
}  // namespace ew::test
