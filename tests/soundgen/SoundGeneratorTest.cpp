// The generator's contract with the build: clips, report and catalogue in the output folder, the
// catalogue written last, and none left behind by a run that failed.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <random>

#include "soundgen/RecipeReader.h"
#include "soundgen/SoundGenerator.h"

namespace ew::soundgen {
namespace {

using ::testing::HasSubstr;

// Gives each test its own folder with four small valid recipe files that yield one music track,
// one effect and one voice line. A test replaces a recipe with Write where it needs a fault, then
// calls SoundGenerator::Run with the prepared options.
class SoundGeneratorTest : public ::testing::Test {
protected:
    SoundGeneratorTest() {
        std::random_device entropy;
        // The random number keeps tests that run at the same time out of each other's folders,
        // which matters because the destructor removes the whole tree.
        root = std::filesystem::temp_directory_path() / ("soundgen-test-" + std::to_string(entropy()));
        std::filesystem::create_directories(root / "recipes");
        Write("patches.json", R"({"patches": {"beep": {"wave": "square", "sustain": 0.5}}})");
        Write("music.json", R"({"tracks": [{"name": "BGM_T", "labels": ["BGM"], "bpm": 120, "key": "C4",
            "scale": "major", "bars": 1, "chords": ["I"],
            "parts": [{"patch": "beep", "bars": ["1 . 3 . 5 . 3 . 1 . 3 . 5 . 3 ."]}]}]})");
        Write("effects.json", R"({"effects": [{"name": "SE_T", "labels": ["SE"],
            "layers": [{"patch": "beep", "notes": [{"note": "A5", "length": 0.1}]}]}]})");
        Write("voices.json",
              R"({"lines": {"clear_1": "Yay!"}, "sets": [{"label": "F_01", "voice": "en+f1"}]})");
        options.recipes = root / "recipes";
        // The output folder is named here but not created; the generator has to make it.
        options.out = root / "out";
        options.espeak = EMBERWALK_ESPEAK_NG;
    }
    ~SoundGeneratorTest() override { std::filesystem::remove_all(root); }

    // Opening the stream truncates the file, so writing a name again replaces that recipe. The
    // temporary stream is closed at the end of the statement, and the text is on disk before a run
    // reads it.
    void Write(const std::string& name, const std::string& text) {
        std::ofstream(root / "recipes" / name) << text;
    }

    std::filesystem::path root;
    SoundGeneratorOptions options;
};

TEST_F(SoundGeneratorTest, WritesClipsReportAndCatalogue) {
    const auto clips = SoundGenerator::Run(options);
    // One track, one effect, and one set with one line make three clips.
    ASSERT_EQ(clips.size(), 3u);
    for (const char* file : {"music/BGM_T.wav", "se/SE_T.wav", "voice/F_01/clear_1.wav", "levels.txt"})
        EXPECT_TRUE(std::filesystem::is_regular_file(options.out / file)) << file;

    const Json catalogue = RecipeReader::LoadFile(options.out / "catalogue.json");
    // Stops the test before the entries are indexed if one is absent.
    ASSERT_EQ(catalogue.at("assets").size(), 3u);
    // The voice clip comes third, after music and effects. Its key begins with a capital "Voice"
    // while its path uses the lower-case folder, so the two are checked separately.
    EXPECT_EQ(catalogue.at("assets")[2].at("key"), "Voice/F_01/clear_1");
    EXPECT_EQ(catalogue.at("assets")[2].at("path"), "voice/F_01/clear_1.wav");
    EXPECT_EQ(catalogue.at("assets")[2].at("labels"), Json::array({"F_01"}));
    EXPECT_EQ(catalogue.at("assets")[0].at("kind"), "wav");

    std::ifstream report(options.out / "levels.txt");
    const std::string text{std::istreambuf_iterator<char>(report), std::istreambuf_iterator<char>()};
    EXPECT_THAT(text, HasSubstr("Music/BGM_T"));
    EXPECT_THAT(text, HasSubstr("-1.0"));  // every clip's peak
}

// The first run succeeds on purpose: it leaves a catalogue behind, and the failing second run must
// remove it rather than merely not write one.
TEST_F(SoundGeneratorTest, AFailedRunLeavesNoCatalogue) {
    SoundGenerator::Run(options);
    // Without this check the last expectation could pass simply because no catalogue had ever been
    // written.
    ASSERT_TRUE(std::filesystem::exists(options.out / "catalogue.json"));
    // The effect now asks for a patch that patches.json does not define, while the other recipes
    // remain valid.
    Write("effects.json", R"({"effects": [{"name": "SE_T", "labels": ["SE"], "layers": [{"patch": "nope",
        "notes": [{"length": 0.1}]}]}]})");
    EXPECT_THROW(SoundGenerator::Run(options), RecipeError);
    // The build sees no catalogue and runs the generator again next time.
    EXPECT_FALSE(std::filesystem::exists(options.out / "catalogue.json"));
}

TEST_F(SoundGeneratorTest, ASilentClipFailsTheRun) {
    // The patch and note are valid, but a gain of 0 turns every sample to zero. The fault
    // therefore shows in the rendered clip, and the message must name that clip.
    Write("effects.json", R"({"effects": [{"name": "SE_T", "labels": ["SE"],
        "layers": [{"patch": "beep", "gain": 0, "notes": [{"length": 0.1}]}]}]})");
    EXPECT_THAT([&] { SoundGenerator::Run(options); },
                ::testing::ThrowsMessage<std::runtime_error>(HasSubstr("SE_T: the clip is silent")));
}

}  // namespace
}  // namespace ew::soundgen
