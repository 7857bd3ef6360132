/*
 * Renders each recipe entry to samples and passes them through one ClipWriter, which checks,
 * encodes and saves a clip before recording it. Music comes first, then effects, then speech, and
 * the records gathered on the way feed both the levels report and the catalogue. Any exception
 * ends the run at once: clips already saved stay on disk, but no catalogue lists them.
 */
#include "soundgen/SoundGenerator.h"

#include <cstdio>
#include <set>
#include <stdexcept>

#include "soundgen/MusicTrack.h"
#include "soundgen/RecipeReader.h"
#include "soundgen/SoundEffect.h"
#include "soundgen/SpeechSynth.h"
#include "soundgen/VoiceSet.h"
#include "soundgen/WavFile.h"

namespace ew::soundgen {

namespace {

// Holds the rule that a record exists only for a clip whose file has been written: every check and
// the write itself come before the push into clips_. One instance serves the whole run, so keys
// are compared across music, effects and voices.
class ClipWriter {
public:
    explicit ClipWriter(std::filesystem::path out) : out_(std::move(out)) {}

    void Write(const std::string& key, const std::string& path, const std::vector<std::string>& labels,
               const std::vector<float>& samples) {
        // Run builds key and path from the same names, so refusing a repeated key before anything
        // is written also keeps the earlier clip's file from being replaced.
        if (!keys_.insert(key).second) throw std::runtime_error(key + ": two clips have this key");
        const Levels levels = Measure(samples);
        if (levels.rmsDb() < kSilentRmsDb)
            throw std::runtime_error(key + ": the clip is too quiet to hear (RMS " +
                                     std::to_string(levels.rmsDb()) + " dBFS)");
        // EncodeWav16 would clamp such samples without a word, so the overload has to be caught
        // here.
        if (levels.peak >= 1.0) throw std::runtime_error(key + ": the clip clips");
        const auto file = out_ / path;
        std::filesystem::create_directories(file.parent_path());
        WriteFileAtomically(file, EncodeWav16(samples, kSampleRate));
        // The cast makes this a floating-point division: 11025 samples at 22050 Hz give 0.5 s, not
        // 0.
        clips_.push_back({key, path, labels, static_cast<double>(samples.size()) / kSampleRate, levels});
    }
    std::vector<GeneratedClip>& clips() { return clips_; }

private:
    std::filesystem::path out_;
    std::set<std::string> keys_;
    std::vector<GeneratedClip> clips_;
};

}  // namespace

std::vector<GeneratedClip> SoundGenerator::Run(const SoundGeneratorOptions& options) {
    std::filesystem::create_directories(options.out);
    const auto catalogue = options.out / "catalogue.json";
    // Removed before any recipe is read, so even a recipe fault leaves no catalogue from an
    // earlier run behind. A missing file is not an error here.
    std::filesystem::remove(catalogue);

    // All four files are loaded before the first render, so a fault found in loading stops the run
    // before any clip is written.
    const Json patchJson = RecipeReader::LoadFile(options.recipes / "patches.json");
    const Json musicJson = RecipeReader::LoadFile(options.recipes / "music.json");
    const Json effectJson = RecipeReader::LoadFile(options.recipes / "effects.json");
    const Json voiceJson = RecipeReader::LoadFile(options.recipes / "voices.json");

    const PatchLibrary patches = ReadPatchLibrary(RecipeReader(patchJson, "patches.json").At("patches"));
    ClipWriter writer(options.out);

    const RecipeReader music(musicJson, "music.json");
    PatternLibrary patterns;
    // Patterns are optional, but must be gathered before the tracks, which are read against them.
    if (music.Has("patterns")) {
        const auto p = music.At("patterns");
        for (const auto& name : p.Keys()) patterns[name] = p.At(name).String();
    }
    const auto tracks = music.At("tracks");
    for (std::size_t i = 0; i < tracks.Size(); ++i) {
        const MusicTrack track = MusicTrack::Read(tracks.At(i), patches, patterns);
        writer.Write("Music/" + track.name(), "music/" + track.name() + ".wav", track.labels(),
                     track.Render());
    }

    const auto effects = RecipeReader(effectJson, "effects.json").At("effects");
    for (std::size_t i = 0; i < effects.Size(); ++i) {
        const SoundEffect effect = SoundEffect::Read(effects.At(i), patches);
        writer.Write("SE/" + effect.name(), "se/" + effect.name() + ".wav", effect.labels(), effect.Render());
    }

    const SpeechSynth speech(options.espeak);
    // ReadAll checks every set before it returns, so a faulty voice recipe is reported before the
    // first line is spoken.
    for (const VoiceSet& set : VoiceSet::ReadAll(RecipeReader(voiceJson, "voices.json"))) {
        for (const auto& line : set.lines()) {
            // For example "Voice/M_01/walk_1"; it also names the clip in speech errors.
            const std::string key = "Voice/" + set.label() + "/" + line.name;
            const auto raw = speech.Speak(set.voice(), line.text, key);
            writer.Write(key, "voice/" + set.label() + "/" + line.name + ".wav", {set.label()},
                         CleanSpeech(raw, key));
        }
    }

    const std::string report = LevelsReport(writer.clips());
    WriteFileAtomically(options.out / "levels.txt",
                        {reinterpret_cast<const std::uint8_t*>(report.data()), report.size()});
    const std::string manifest = CatalogueJson(writer.clips());
    WriteFileAtomically(catalogue, {reinterpret_cast<const std::uint8_t*>(manifest.data()), manifest.size()});
    // clips() returns a reference, so without the move the whole list would be copied. The writer
    // is not used after this.
    return std::move(writer.clips());
}

// Writes one asset per line, with dump() quoting and escaping the strings. The separator goes
// before each entry, so there is no trailing comma and an empty list still gives valid JSON.
std::string SoundGenerator::CatalogueJson(const std::vector<GeneratedClip>& clips) {
    std::string text = "{\"format\": 1, \"assets\": [";
    for (std::size_t i = 0; i < clips.size(); ++i) {
        const Json entry = {
            {"key", clips[i].key}, {"path", clips[i].path}, {"kind", "wav"}, {"labels", clips[i].labels}};
        text += (i == 0 ? "\n  " : ",\n  ") + entry.dump();
    }
    return text + "]}\n";
}

std::string SoundGenerator::LevelsReport(const std::vector<GeneratedClip>& clips) {
    // The rate and format are plain text here, not taken from kSampleRate or the encoder, and must
    // be changed along with them.
    std::string text = "# Generated sound: length, peak and RMS of each clip (22050 Hz, 16-bit mono).\n";
    char line[256];
    std::snprintf(line, sizeof line, "%-28s %-26s %8s %10s %9s\n", "key", "labels", "seconds", "peak dBFS",
                  "RMS dBFS");
    text += line;
    double total = 0;
    for (const auto& c : clips) {
        std::string labels;
        for (const auto& l : c.labels) labels += (labels.empty() ? "" : ",") + l;
        // The widths are minimums: a key longer than 28 characters pushes its row's other columns
        // to the right.
        std::snprintf(line, sizeof line, "%-28s %-26s %8.2f %10.1f %9.1f\n", c.key.c_str(), labels.c_str(),
                      c.seconds, c.levels.peakDb(), c.levels.rmsDb());
        text += line;
        total += c.seconds;
    }
    std::snprintf(line, sizeof line, "# %zu clips, %.1f s in all\n", clips.size(), total);
    return text + line;
}

}  // namespace ew::soundgen
