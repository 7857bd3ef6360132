#pragma once
// Which stages there are and where their files are: the Classic stages by number (0 the tutorial,
// 1-100 the numbered stages), the "Load" scene's list of them, their template files and solutions.
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace ew::stagetool {

// The asset folder the tool reads (project, catalogue, scenes, stages); the build's unless set.
const std::filesystem::path& AssetsDir();
void SetAssetsDir(std::filesystem::path folder);

inline constexpr int kTutorial = 0;
inline constexpr int kLastStage = 100;

// "Tutorial" and "tutorial" are 0, "7", "07", "007" and "Stage/Template/007" are 7; anything else
// (a sandbox such as "Burnables") has no number.
std::optional<int> StageNumber(const std::string& keyOrName);

// "Stage/Template/Tutorial", "Stage/Template/007".
std::string TemplateKey(int number);
// "Tutorial", "007".
std::string StageLabel(int number);

// The stage's template file (assets/stages/<NNN>.json, tutorial.json) and its solution
// (assets/stages/solutions/<NNN>.json, tutorial.json).
std::filesystem::path TemplateFile(int number);
std::filesystem::path SolutionFile(int number);

// The numbers of the stage files there are now (assets/stages/<NNN>.json from 001 to 100, and the
// tutorial's), in order.
std::vector<int> StageFiles();

// The template keys the "Load" scene's list names: [0] the tutorial, [n] stage n. Read through the
// game's own scene loading, so the list is what the game plays.
std::vector<std::string> LoadListKeys();

// The level of a numbered stage ("Beginner" ... "Expert"), "Tutorial" for 0.
std::string LevelName(int number);

}  // namespace ew::stagetool
