// Recipe faults stop the generator with a message that names the field, instead of a wrong sound.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "soundgen/MusicTrack.h"
#include "soundgen/SoundEffect.h"
#include "soundgen/VoiceSet.h"

namespace ew::soundgen {
namespace {

using ::testing::HasSubstr;

// A valid track of one bar with 16 steps. Each fault case changes a single value in it, so an
// error can be traced to that value.
const char* const kTrack = R"({"name": "T", "labels": ["BGM"], "bpm": 120, "key": "C4", "scale": "major",
    "bars": 1, "chords": ["I"], "parts": [{"patch": "p", "bars": ["1 . . . 5 . . . 3 . . . 1 . . ."]}]})";

// Parses a fresh copy, puts the value where the JSON pointer leads and returns the reader's
// message, or "no error". A pointer to an absent key adds it, which is how /parts/0/mode gets into
// a recipe that has no mode.
std::string TrackError(const std::string& pointer, const Json& value) {
    Json recipe = Json::parse(kTrack);
    recipe[Json::json_pointer(pointer)] = value;
    try {
        // The patch library holds just "p", the patch the base track uses, so any other patch name
        // is unknown. The text given to the reader begins the path that its messages report.
        MusicTrack::Read(RecipeReader(recipe, "music.json: tracks[0]"), {{"p", Patch{}}}, {});
    } catch (const RecipeError& e) {
        return e.what();
    }
    return "no error";
}

TEST(RecipeTest, TrackFaultsNameTheirField) {
    struct Case {
        const char* pointer;
        Json value;
        const char* message;
    };
    // Each message fragment includes the field or the offending text. In the mode case the pattern
    // itself is unchanged: its "1" is a valid degree but not a valid hit.
    const Case cases[] = {
        {"/parts/0/bars/0", "1 . . .", "tracks[0].parts[0].bars[0]: has 4 steps, the part plays 16"},
        {"/parts/0/bars/0", "1 . . . 5 . . . 3 . . . 1 . . x", "step \"x\" is not a degree"},
        {"/parts/0/mode", "hit", "step \"1\" is not a hit"},
        {"/parts/0/patch", "nope", "parts[0].patch: no patch named \"nope\""},
        {"/scale", "lydian", "scale: unknown scale \"lydian\""},
        {"/key", "H2", "key: not a note name"},
        {"/chords/0", "IX", "\"IX\" is not a chord numeral"},
        {"/bpm", 1000, "bpm: must lie in [40, 240]"},
        {"/name", "../up", "name: \"../up\" must be a name"},
        {"/labels", Json::array(), "a track needs at least one label"},
    };
    for (const auto& c : cases)
        EXPECT_THAT(TrackError(c.pointer, c.value), HasSubstr(c.message)) << c.pointer;
    // The counterpart to the faults: 90 lies within [40, 240], so the same route with a valid
    // value must succeed. Without it, a broken base track could go unnoticed.
    EXPECT_EQ(TrackError("/bpm", 90), "no error");
}

TEST(RecipeTest, PatchAndEffectFaults) {
    const Json badWave = Json::parse(R"({"p": {"wave": "organ"}})");
    EXPECT_THROW(ReadPatchLibrary(RecipeReader(badWave, "patches")), RecipeError);
    // A misspelled field has to be refused; if it were ignored, the patch would silently play with
    // a default.
    const Json unknownField = Json::parse(R"({"p": {"cutof": 100}})");
    EXPECT_THROW(ReadPatchLibrary(RecipeReader(unknownField, "patches")), RecipeError);
    // The layer's inline patch is an empty object and its note list is empty, so the layer has
    // nothing to play.
    const Json effect =
        Json::parse(R"({"name": "SE_X", "labels": ["SE"], "layers": [{"patch": {}, "notes": []}]})");
    EXPECT_THROW(SoundEffect::Read(RecipeReader(effect, "effects"), {}), RecipeError);
}

TEST(RecipeTest, VoiceSetsTakeTheSharedLinesWithTheirOwnInPlace) {
    // die_1 sorts before walk_1 but stands after it here, so the checks below also show that lines
    // keep the order of the recipe and that an override keeps its place.
    const Json recipe = Json::parse(R"({"lines": {"walk_1": "Hm.", "die_1": "Aah!"},
        "sets": [{"label": "M_01", "voice": "en+m1", "lines": {"die_1": "Ow!"}}, {"label": "F_01", "voice": "en+f1"}]})");
    const auto sets = VoiceSet::ReadAll(RecipeReader(recipe, "voices.json"));
    ASSERT_EQ(sets.size(), 2u);
    ASSERT_EQ(sets[0].lines().size(), 2u);
    EXPECT_EQ(sets[0].lines()[0].name, "walk_1");
    EXPECT_EQ(sets[0].lines()[1].text, "Ow!");
    EXPECT_EQ(sets[1].lines()[1].text, "Aah!");

    // Both returns are built as std::string because a lambda without a declared return type needs
    // the same type from each.
    auto fault = [](const char* json) {
        try {
            VoiceSet::ReadAll(RecipeReader(Json::parse(json), "voices.json"));
        } catch (const RecipeError& e) {
            return std::string(e.what());
        }
        return std::string("no error");
    };
    // A set may reword a shared line but not add one, so all sets end up with the same line names.
    EXPECT_THAT(
        fault(R"({"lines": {"a": "A"}, "sets": [{"label": "M_01", "voice": "en", "lines": {"b": "B"}}]})"),
        HasSubstr("\"b\" is not one of the shared lines"));
    // This voice has the form of a command-line option with an argument, and must be refused while
    // the recipe is read.
    EXPECT_THAT(fault(R"({"lines": {"a": "A"}, "sets": [{"label": "M_01", "voice": "-w out.wav"}]})"),
                HasSubstr("not a speech voice name"));
    EXPECT_THAT(
        fault(
            R"({"lines": {"a": "A"}, "sets": [{"label": "M_01", "voice": "en"}, {"label": "M_01", "voice": "en"}]})"),
        HasSubstr("repeats the label M_01"));
}

}  // namespace
}  // namespace ew::soundgen
