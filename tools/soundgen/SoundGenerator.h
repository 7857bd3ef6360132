#pragma once
// The whole sound part of the generated assets: every music track, effect and voice line of the
// recipes rendered to WAV files, a levels report to listen by numbers, and the catalogue, which is
// written last so that an interrupted run is redone.
//
//   <out>/music/<track>.wav  <out>/se/<effect>.wav  <out>/voice/<set label>/<line>.wav
//   <out>/levels.txt         peak and RMS of every clip (not in the catalogue)
//   <out>/catalogue.json     keys "Music/<track>", "SE/<effect>", "Voice/<set label>/<line>"
#include <filesystem>
#include <string>
#include <vector>

#include "soundgen/Levels.h"

namespace ew::soundgen {

struct GeneratedClip {
    std::string key;
    std::string path;  // relative to the output folder
    std::vector<std::string> labels;
    double seconds = 0;
    Levels levels;
};

struct SoundGeneratorOptions {
    std::filesystem::path recipes;  // the folder of patches.json, music.json, effects.json, voices.json
    std::filesystem::path out;
    std::filesystem::path espeak = "espeak-ng";
};

class SoundGenerator {
public:
    // Throws RecipeError for a recipe fault and std::runtime_error for anything else (a silent
    // clip, a failed speech run, a file that cannot be written).
    static std::vector<GeneratedClip> Run(const SoundGeneratorOptions& options);

    static std::string CatalogueJson(const std::vector<GeneratedClip>& clips);
    static std::string LevelsReport(const std::vector<GeneratedClip>& clips);
};

}  // namespace ew::soundgen
