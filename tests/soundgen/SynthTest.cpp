// The synthesiser's parts and its determinism: the same recipe gives the same bytes, also the bytes
// the build wrote.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <fstream>
#include <iterator>
#include <numbers>

#include "soundgen/Echo.h"
#include "soundgen/Envelope.h"
#include "soundgen/Filter.h"
#include "soundgen/MusicTrack.h"
#include "soundgen/NoteRenderer.h"
#include "soundgen/Oscillator.h"
#include "soundgen/Pitch.h"
#include "soundgen/SoundEffect.h"
#include "soundgen/WavFile.h"

namespace ew::soundgen {
namespace {

// Both folders come from macros set by the build; the paths below are joined with a leading "/",
// so neither value needs a trailing one.
const std::string kRecipes = EMBERWALK_SOUND_RECIPES;
const std::string kSoundDir = EMBERWALK_SOUND_DIR;

// A file that can't be opened gives an empty vector instead of an exception, so a missing sound
// shows up as a failed comparison.
std::vector<std::uint8_t> ReadBytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// The range is half-open and must not be empty: with `from` equal to `to` the division is 0 / 0
// and the result is NaN. Summing in double keeps rounding small over long buffers.
double Rms(const std::vector<float>& s, std::size_t from, std::size_t to) {
    double sum = 0;
    for (std::size_t i = from; i < to; ++i) sum += static_cast<double>(s[i]) * s[i];
    return std::sqrt(sum / static_cast<double>(to - from));
}

// The recipe entry named `name` from the list `list` of a recipe file.
Json Entry(const Json& file, const std::string& list, const std::string& name) {
    for (const auto& e : file.at(list))
        if (e.at("name") == name) return e;
    // This records the failure without stopping the test, so the caller goes on with an empty
    // object.
    ADD_FAILURE() << "no recipe " << name;
    return Json::object();
}

TEST(PitchTest, NoteNames) {
    // Twelve semitones per octave with C-1 at 0: F#5 is 12 * (5 + 1) + 6 = 78, and Bb3 is 12 * (3
    // + 1) + 10 = 58.
    const std::pair<const char*, int> cases[] = {{"C4", 60},  {"A4", 69}, {"F#5", 78},
                                                 {"Bb3", 58}, {"C-1", 0}, {"G1", 31}};
    for (const auto& [name, midi] : cases) EXPECT_EQ(ParseNoteName(name), midi) << name;
    // The octave is required and a second digit after it is refused.
    for (const char* bad : {"H4", "C", "C#", "4C", "C44", "c#x"}) EXPECT_FALSE(ParseNoteName(bad)) << bad;
    EXPECT_NEAR(MidiToHz(69), 440.0, 1e-9);
    EXPECT_NEAR(MidiToHz(57), 220.0, 1e-9);
}

TEST(PitchTest, ScaleDegreesContinueIntoTheNeighbouringOctaves) {
    const auto major = *Scale::Named("major");
    const auto minor = *Scale::Named("minor");
    // Degrees count from 1, and seven of them make an octave. Degree 10 is degree 3 an octave up,
    // 12 + 4 = 16; degree 0 is the seventh of the octave below, 11 - 12 = -1; degree -6 is the
    // tonic one octave down.
    const std::tuple<const Scale*, int, int> cases[] = {{&major, 1, 0},    {&major, 3, 4},   {&major, 7, 11},
                                                        {&major, 8, 12},   {&major, 10, 16}, {&major, 0, -1},
                                                        {&major, -6, -12}, {&minor, 3, 3},   {&minor, 6, 8}};
    for (const auto& [scale, degree, semitones] : cases)
        EXPECT_EQ(scale->Semitones(degree), semitones) << degree;
    EXPECT_EQ(ParseChordNumeral("vi"), 6);
    // The chord's "7" suffix leaves the degree number unchanged.
    EXPECT_EQ(ParseChordNumeral("V7"), 5);
    EXPECT_FALSE(ParseChordNumeral("VIII"));
}

TEST(EnvelopeTest, RisesHoldsAndEndsInExactSilence) {
    Patch p;
    p.attack = 0.01;
    p.decay = 0.1;
    p.sustain = 0.5;
    p.release = 0.2;
    // The second argument is the time the note is held, so the release runs from 0.5 s to 0.5 +
    // 0.2 = 0.7 s. The checks at 0.005 s and 0.6 s fall half-way through the attack and the
    // release.
    const Envelope e(p, 0.5);
    EXPECT_EQ(e.Level(0), 0);
    EXPECT_NEAR(e.Level(0.005), 0.5, 1e-9);
    EXPECT_NEAR(e.Level(0.01), 1.0, 1e-9);
    EXPECT_NEAR(e.Level(0.4), 0.5, 1e-3);
    EXPECT_NEAR(e.Level(0.6), e.Level(0.5) / 2, 1e-3);
    EXPECT_EQ(e.Level(e.end()), 0);
    EXPECT_DOUBLE_EQ(e.end(), 0.7);
}

TEST(NoteRendererTest, ASineNoteSoundsAtItsPitch) {
    Patch p;
    p.attack = 0.01;
    p.sustain = 1;
    std::vector<float> out(kSampleRate, 0.0f);
    RenderNote(p, NoteEvent{.start = 0, .length = 1.0, .midi = 69}, out);
    int crossings = 0;
    // A sine changes sign twice per cycle, so 440 Hz over this one-second buffer gives about 880
    // crossings. Zero counts as not negative, so silent samples add none.
    for (std::size_t i = 1; i < out.size(); ++i) crossings += (out[i - 1] < 0) != (out[i] < 0);
    EXPECT_NEAR(crossings / 2.0, 440.0, 3.0);
}

TEST(OscillatorTest, EveryWaveIsCentredOnZero) {
    // An off-centre wave wastes headroom and thumps where a clip starts and stops.
    const std::pair<Wave, double> cases[] = {{Wave::Sine, 0.5},     {Wave::Saw, 0.5},
                                             {Wave::Triangle, 0.5}, {Wave::Square, 0.5},
                                             {Wave::Square, 0.25},  {Wave::Square, 0.125}};
    for (const auto& [wave, duty] : cases) {
        Oscillator osc;
        Noise noise(1);
        double sum = 0;
        // One second at 220.5 Hz leaves half a cycle over, which shifts the mean of a wave within
        // -1 to 1 by at most about 0.5 / 220.5 = 0.002, well inside the tolerance. An uncorrected
        // square at duty 0.125 would average 0.125 - 0.875 = -0.75.
        for (int i = 0; i < kSampleRate; ++i) sum += osc.Next(wave, duty, 220.5, kSampleRate, noise);
        EXPECT_NEAR(sum / kSampleRate, 0.0, 0.01) << static_cast<int>(wave) << " duty " << duty;
    }
}

TEST(FilterTest, LowPassKeepsTheLowAndDropsTheHigh) {
    // Measures the gain at one frequency by filtering half a second of a unit sine. Each call
    // builds its own filter, so no state carries over from the previous frequency.
    auto through = [](double hz) {
        Filter f;
        f.Tune(500, 0.707, kSampleRate);
        std::vector<float> out;
        for (int i = 0; i < kSampleRate / 2; ++i)
            out.push_back(static_cast<float>(
                f.Process(FilterType::LowPass, std::sin(2 * std::numbers::pi * hz * i / kSampleRate))));
        // Only the second half is measured, once the filter has settled. A sine's RMS is its peak
        // divided by the square root of 2, so the factor turns it back into an amplitude.
        return Rms(out, out.size() / 2, out.size()) * std::sqrt(2.0);
    };
    EXPECT_GT(through(100), 0.9);
    // 5000 Hz is ten times the cutoff: a second-order slope leaves about 0.01 there, while a
    // first-order one would leave about 0.1 and fail.
    EXPECT_LT(through(5000), 0.02);
}

TEST(EchoTest, RepeatsComeAtTheDelayEachQuieter) {
    const Echo echo{.delay = 0.1, .feedback = 0.5, .damping = 0};
    std::vector<float> send(kSampleRate, 0.0f), out(kSampleRate, 0.0f);
    // A single unit impulse makes each repeat readable as one sample.
    send[0] = 1;
    echo.AddTo(send, out);
    // The delay of 0.1 s in samples; it has to change together with `.delay` above.
    const std::size_t d = kSampleRate / 10;
    // Only the repeats are added to `out`, not the send itself. The first comes back at full level
    // and feedback halves each later one: 1, 0.5, 0.25.
    EXPECT_FLOAT_EQ(out[0], 0);
    EXPECT_FLOAT_EQ(out[d], 1);
    EXPECT_FLOAT_EQ(out[2 * d], 0.5f);
    EXPECT_FLOAT_EQ(out[3 * d], 0.25f);
    EXPECT_FLOAT_EQ(out[d + 1], 0);
}

TEST(MusicTrackTest, WhatRingsPastTheEndIsFoldedOntoTheStart) {
    // One bar, silent but for a long note on the last step: its ring-out must open the loop.
    const Json recipe = Json::parse(R"({"name": "T", "labels": ["BGM"], "bpm": 120, "key": "C4",
        "scale": "major", "bars": 1, "chords": ["I"],
        "parts": [{"patch": {"wave": "sine", "attack": 0.001, "sustain": 1, "release": 0.5},
                   "bars": [". . . . . . . . . . . . . . . 5"]}]})");
    const auto track = MusicTrack::Read(RecipeReader(recipe, "test"), {}, {});
    const auto loop = track.Render();
    // Four beats at 120 bpm last 2 s, and the loop keeps exactly that length although the last
    // note rings on.
    ASSERT_EQ(loop.size(), static_cast<std::size_t>(kSampleRate * 2));
    // The sixteenth step starts at 15 * 0.125 = 1.875 s and ends with the bar, so its 0.5 s
    // release folds onto 0 to 0.5 s. The first 0.05 s must therefore sound, and the stretch from
    // 0.5 s to 1 s must be silent.
    EXPECT_GT(Rms(loop, 0, kSampleRate / 20), 0.05);
    EXPECT_LT(Rms(loop, kSampleRate / 2, kSampleRate), 1e-6);
    // The join is as smooth as the rest of the tone: no step larger than the sine's own.
    float largestStep = 0;
    for (std::size_t i = 1; i < loop.size(); ++i)
        largestStep = std::max(largestStep, std::abs(loop[i] - loop[i - 1]));
    EXPECT_LE(std::abs(loop.front() - loop.back()), largestStep);
}

TEST(MusicTrackTest, StepsBecomeNotesOfTheBarsChord) {
    // In chord mode degree 3 over the chord V of C major is B (the chord's third), held for two steps.
    const Json recipe = Json::parse(R"({"name": "T", "labels": ["BGM"], "bpm": 120, "key": "C4",
        "scale": "major", "bars": 2, "chords": ["I", "V"],
        "parts": [{"patch": "p", "mode": "chord", "bars": ["1 . . . . . . . . . . . . . . .",
                                                          "3 - . . . . . . . . . . . . 1+5 ."]}]})");
    const auto track = MusicTrack::Read(RecipeReader(recipe, "test"), {{"p", Patch{}}}, {});
    const auto& notes = track.notes().at(0);
    // A "-" lengthens the note before it and adds none, while "1+5" starts two at once: one note
    // in the first bar and three in the second.
    ASSERT_EQ(notes.size(), 4u);
    EXPECT_EQ(notes[0].midi, 60);
    // The root of V is G, 60 + 7 = 67, and its major third adds 4. The second bar begins after 16
    // * 0.125 = 2 s.
    EXPECT_EQ(notes[1].midi, 71);
    EXPECT_DOUBLE_EQ(notes[1].start, 2.0);
    EXPECT_DOUBLE_EQ(notes[1].length, 2 * 0.125);
    EXPECT_EQ(notes[2].midi, 67);
    // Degree 5 is the chord's fifth, 67 + 7 = 74, which runs past the octave above the key note.
    EXPECT_EQ(notes[3].midi, 74);
}

TEST(DeterminismTest, TheSameRecipeGivesTheSameBytesAsTheBuild) {
    const Json patches = RecipeReader::LoadFile(kRecipes + "/patches.json");
    const Json music = RecipeReader::LoadFile(kRecipes + "/music.json");
    const Json effects = RecipeReader::LoadFile(kRecipes + "/effects.json");
    const auto library = ReadPatchLibrary(RecipeReader(patches, "patches.json").At("patches"));
    PatternLibrary patterns;
    for (const auto& [name, text] : music.at("patterns").items()) patterns[name] = text.get<std::string>();

    const Json homeRecipe = Entry(music, "tracks", "BGM_Home");
    const auto home = MusicTrack::Read(RecipeReader(homeRecipe, "BGM_Home"), library, patterns);
    const auto first = EncodeWav16(home.Render(), kSampleRate);
    // Rendering the same object twice catches any state that one render leaves behind for the
    // next.
    EXPECT_EQ(first, EncodeWav16(home.Render(), kSampleRate));
    // This compares with the file on disk, so it also fails when a recipe or the synthesiser has
    // changed and the sounds were not built again.
    EXPECT_EQ(first, ReadBytes(kSoundDir + "/music/BGM_Home.wav"));

    // Noise is seeded per note, so an effect built mostly of noise repeats too.
    const Json fireRecipe = Entry(effects, "effects", "SE_TapFire");
    const auto fire = SoundEffect::Read(RecipeReader(fireRecipe, "SE_TapFire"), library);
    EXPECT_EQ(EncodeWav16(fire.Render(), kSampleRate), ReadBytes(kSoundDir + "/se/SE_TapFire.wav"));
}

}  // namespace
}  // namespace ew::soundgen
