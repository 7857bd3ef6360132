/*
 * Translates between stage numbers, names, catalogue keys and file paths, and reads the stage list
 * out of the "Load" scene. The number is the common form: StageLabel turns it into the three-digit
 * text from which both keys and file names are made. All paths hang on one asset folder kept for
 * the whole process, so SetAssetsDir has to come before the calls that are to use the new folder.
 */
#include "StageIndex.h"

#include <charconv>
#include <cstdio>

#include "app/Application.h"
#include "app/Scenario.h"
#include "classic/Load.h"
#include "foundation/ClassicConst.h"
#include "foundation/SceneNames.h"
#include "platform/core/World.h"

namespace ew::stagetool {

namespace {

constexpr std::string_view kTemplatePrefix = "Stage/Template/";
constexpr std::string_view kTutorialName = "Tutorial";

// Set to the default on first use; SetAssetsDir writes through this same reference.
std::filesystem::path& AssetsFolder() {
    static std::filesystem::path folder = Application::DefaultAssetsDir();
    return folder;
}

std::filesystem::path StagesFolder() { return AssetsFolder() / "stages"; }

}  // namespace

const std::filesystem::path& AssetsDir() { return AssetsFolder(); }
void SetAssetsDir(std::filesystem::path folder) { AssetsFolder() = std::move(folder); }

// The whole text must be a number: "7a" fails because parsing stops early, "0007" for its length,
// and "0" and "-5" for the range.
std::optional<int> StageNumber(const std::string& keyOrName) {
    std::string_view name = keyOrName;
    if (name.substr(0, kTemplatePrefix.size()) == kTemplatePrefix) name.remove_prefix(kTemplatePrefix.size());
    if (name == kTutorialName || name == "tutorial") return kTutorial;
    int number = 0;
    const auto [end, error] = std::from_chars(name.data(), name.data() + name.size(), number);
    if (name.empty() || name.size() > 3 || error != std::errc() || end != name.data() + name.size() ||
        number < 1 || number > kLastStage)
        return std::nullopt;
    return number;
}

std::string StageLabel(int number) {
    if (number == kTutorial) return std::string(kTutorialName);
    char label[8];
    std::snprintf(label, sizeof label, "%03d", number);
    return label;
}

std::string TemplateKey(int number) { return std::string(kTemplatePrefix) + StageLabel(number); }

std::filesystem::path TemplateFile(int number) {
    return StagesFolder() / (number == kTutorial ? std::string("tutorial.json") : StageLabel(number) + ".json");
}

std::filesystem::path SolutionFile(int number) {
    return StagesFolder() / "solutions" /
           (number == kTutorial ? std::string("tutorial.json") : StageLabel(number) + ".json");
}

std::vector<int> StageFiles() {
    std::vector<int> numbers;
    std::error_code error;
    for (int n = kTutorial; n <= kLastStage; ++n)
        if (std::filesystem::is_regular_file(TemplateFile(n), error)) numbers.push_back(n);
    return numbers;
}

// The keys are copied out because the application, with its scene, ends with this function.
std::vector<std::string> LoadListKeys() {
    Scenario none;
    ApplicationOptions options = Application::HeadlessOptions(none, AssetsDir());
    options.onlineClients = false;
    options.assetWorkerThreads = 0;
    Application app(options);
    app.world().LoadSceneNow(SceneName::Load);
    const Load* load = app.world().FindObjectOfType<Load>(true);
    std::vector<std::string> keys;
    if (!load) return keys;
    // An empty tutorial list still takes place 0; without it every stage would move down by one.
    keys.push_back(load->_stageTutorialReference.empty() ? std::string() : load->_stageTutorialReference[0].key);
    for (const AssetRef& ref : load->_stageReference) keys.push_back(ref.key);
    return keys;
}

// Each entry of LEVEL_CEPARATE is the last number of its level, so the first one not below the
// number decides. Numbers past them all get the last level.
std::string LevelName(int number) {
    static constexpr const char* kLevels[] = {"Beginner", "Easy", "Normal", "Hard", "Expert"};
    if (number == kTutorial) return std::string(kTutorialName);
    for (std::size_t i = 0; i < ClassicConst::LEVEL_CEPARATE.size(); ++i)
        if (number <= ClassicConst::LEVEL_CEPARATE[i]) return kLevels[i];
    return kLevels[std::size(kLevels) - 1];
}

}  // namespace ew::stagetool
