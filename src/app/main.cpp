// emberwalk: the game. With --headless it runs without a window or audio device; with
// --scenario it plays a scripted run and writes its report.
#include <charconv>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "app/Application.h"
#include "app/Scenario.h"
#include "app/ScenarioRunner.h"
#include "platform/ads/TestAdMode.h"

namespace {

// A scenario that ran but did not pass exits with 1. Refused arguments, load errors and a report
// that cannot be written exit with 2.
constexpr int kExitFailedStep = 1;
constexpr int kExitBadInput = 2;

// An empty optional means the argument was not given, which lets the code that reads it keep the
// default of the options it fills.
struct CommandLine {
    bool headless = false;
    std::optional<std::filesystem::path> scenario;
    std::optional<std::filesystem::path> report;
    std::optional<std::filesystem::path> assets;
    std::optional<std::string> scene;
    std::optional<std::string> stage;
    std::optional<std::string> server;
    std::optional<std::uint16_t> relayPort;
    std::vector<std::pair<std::uint64_t, std::filesystem::path>> screenshots;
    std::optional<ew::TestAdMode> ads;
};

void PrintUsage() {
    std::fprintf(
        stderr,
        "usage: emberwalk [--headless] [--scenario FILE --report OUT] [--assets DIR] [--scene NAME]\n"
        "                 [--stage KEY] [--server URL] [--relay-port N] [--screenshot FRAME:PATH]...\n"
        "                 [--ads ready|unready|fail|skip]\n"
        "  --headless       no window and no audio device; frames of exactly 1/60 s\n"
        "  --scenario FILE  play a scripted run (implies --headless)\n"
        "  --report OUT     where the scenario's report is written\n"
        "  --assets DIR     the asset folder (default: the one the build was made from)\n"
        "  --scene NAME     the scene to open (default: Load, the start-up scene)\n"
        "  --stage KEY      open the Classic scene on that stage template (Stage/Template/NAME or\n"
        "                   NAME), with no tutorial and no home menu in between\n"
        "  --server URL     the game's server, http://host:port: analytics, the ranking's store and\n"
        "                   the room relay on the same host (default: the data folder's server.json;\n"
        "                   without one the events wait in the data folder and online calls fail)\n"
        "  --relay-port N   the server's room relay port (UDP; default 47100)\n"
        "  --screenshot FRAME:PATH  write a PNG after that frame; the run ends after the last one\n"
        "  --ads MODE       how the built-in ad network answers: ready (videos play to their end or\n"
        "                   are skipped by their button), unready (nothing is shown), fail, skip;\n"
        "                   it overrides the mode a scenario gives with its \"ads\" key\n");
}

// Reads the arguments from left to right and gives up at the first bad one, after which main
// prints the usage. A repeated option replaces its earlier value, except for screenshots, which
// add up. Rules between options are checked after the loop, so their order on the command line
// does not matter.
std::optional<CommandLine> Parse(int argc, char** argv) {
    CommandLine cl;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        // Takes the argument after the current one and moves i onto it, so the loop does not read
        // the value as an option. At the end of the list it returns nothing and leaves i alone.
        auto value = [&]() -> std::optional<std::filesystem::path> {
            if (i + 1 >= argc) return std::nullopt;
            return std::filesystem::path(argv[++i]);
        };
        if (arg == "--headless") {
            cl.headless = true;
        } else if (arg == "--scenario") {
            // The assignment sits inside the test: it stores the value and checks that there was
            // one.
            if (!(cl.scenario = value())) return std::nullopt;
            cl.headless = true;
        } else if (arg == "--report") {
            if (!(cl.report = value())) return std::nullopt;
        } else if (arg == "--assets") {
            if (!(cl.assets = value())) return std::nullopt;
        } else if (arg == "--scene") {
            const auto name = value();
            if (!name) return std::nullopt;
            cl.scene = name->string();
        } else if (arg == "--stage") {
            const auto key = value();
            if (!key || key->empty()) return std::nullopt;
            cl.stage = key->string();
        } else if (arg == "--server") {
            const auto url = value();
            if (!url) return std::nullopt;
            cl.server = url->string();
            // rfind with position 0 can match only at the very start, so this is a prefix test
            // that does not search the rest of the text.
            if (cl.server->rfind("http://", 0) != 0 && cl.server->rfind("https://", 0) != 0) {
                std::fprintf(stderr, "emberwalk: --server takes an address starting with http:// or https://\n");
                return std::nullopt;
            }
        } else if (arg == "--relay-port") {
            const auto port = value();
            if (!port) return std::nullopt;
            const std::string text = port->string();
            unsigned long number = 0;
            const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), number);
            // from_chars stops at the first character that is no digit, so the end must be checked
            // too: "47100x" parses as 47100 but leaves the x. A number too large for the type sets
            // error, and the range test makes the cast to 16 bits lossless.
            if (error != std::errc() || end != text.data() + text.size() || number == 0 || number > 65535) {
                std::fprintf(stderr, "emberwalk: --relay-port takes a port number from 1 to 65535\n");
                return std::nullopt;
            }
            cl.relayPort = static_cast<std::uint16_t>(number);
        } else if (arg == "--screenshot") {
            const auto shot = value();
            const std::string text = shot ? shot->string() : std::string();
            // The first colon separates the two parts, so the path may hold more of them:
            // "60:C:/a.png" is frame 60 and path "C:/a.png".
            const auto colon = text.find(':');
            char* end = nullptr;
            const unsigned long long frame =
                colon == std::string::npos ? 0 : std::strtoull(text.c_str(), &end, 10);
            // The number must reach right up to the colon: in "6x:a.png" parsing stops at index 1
            // while the colon is at 2. A missing colon is tested first, because end is still null
            // then. Frame 0 and an empty path are refused as well.
            if (colon == std::string::npos || colon == 0 || end != text.c_str() + colon || frame == 0 ||
                colon + 1 == text.size()) {
                std::fprintf(stderr, "emberwalk: --screenshot takes FRAME:PATH with a frame number from 1\n");
                return std::nullopt;
            }
            cl.screenshots.emplace_back(frame, text.substr(colon + 1));
        } else if (arg == "--ads") {
            const auto name = value();
            // A missing value and an unknown word both end as an empty optional, so one message
            // serves both.
            cl.ads = name ? ew::ParseTestAdMode(name->string()) : std::nullopt;
            if (!cl.ads) {
                std::fprintf(stderr, "emberwalk: --ads takes ready, unready, fail or skip\n");
                return std::nullopt;
            }
        } else {
            std::fprintf(stderr, "emberwalk: unknown argument '%s'\n", arg.c_str());
            return std::nullopt;
        }
    }
    if (cl.stage && (cl.scene || cl.scenario)) {
        std::fprintf(
            stderr,
            "emberwalk: --stage opens the Classic scene; it goes with neither --scene nor --scenario\n");
        return std::nullopt;
    }
    // The two flags differ exactly when one option was given without the other. RunScenario relies
    // on this when it dereferences both paths.
    if (cl.scenario.has_value() != cl.report.has_value()) {
        std::fprintf(stderr, "emberwalk: --scenario and --report go together\n");
        return std::nullopt;
    }
    return cl;
}

// Loads the scenario, plays it in a headless application and writes the report before looking at
// the outcome, so a run that did not pass leaves its report too.
int RunScenario(const CommandLine& cl) {
    ew::Scenario scenario;
    try {
        scenario = ew::Scenario::Load(*cl.scenario);
        // The command line wins over the scenario's own mode. This has to happen before
        // HeadlessOptions and Run are given the scenario.
        if (cl.ads) scenario.ads = *cl.ads;
    } catch (const ew::ScenarioError& e) {
        std::fprintf(stderr, "emberwalk: %s\n", e.what());
        return kExitBadInput;
    }
    // Declared outside the try block so that it outlives the application and the runner, which are
    // both destroyed before the report is written.
    ew::ScenarioResult result;
    try {
        auto options = ew::Application::HeadlessOptions(scenario, cl.assets);
        options.server = cl.server;
        if (cl.relayPort) options.relayPort = *cl.relayPort;
        ew::Application app(options);
        ew::ScenarioRunner runner(app);
        result = runner.Run(scenario);
    } catch (const ew::ScenarioError& e) {
        std::fprintf(stderr, "emberwalk: %s\n", e.what());
        return kExitBadInput;
    } catch (const ew::DataError& e) {
        std::fprintf(stderr, "emberwalk: %s\n", e.what());
        return kExitBadInput;
    }
    std::ofstream out(*cl.report, std::ios::binary | std::ios::trunc);
    out << result.report.dump(2) << '\n';
    // Closing flushes what is still buffered. A failed open, write or flush leaves the stream in a
    // failed state, so the single test below covers all three.
    out.close();
    if (!out) {
        std::fprintf(stderr, "emberwalk: cannot write the report to %s\n", cl.report->string().c_str());
        return kExitBadInput;
    }
    if (!result.passed) {
        std::fprintf(stderr, "emberwalk: %s\n", result.message.c_str());
        return kExitFailedStep;
    }
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    const auto cl = Parse(argc, argv);
    if (!cl) {
        PrintUsage();
        return kExitBadInput;
    }
    // From here on there is no scenario, so the remaining options go to an interactive run, which
    // may still be headless.
    if (cl->scenario) return RunScenario(*cl);
    try {
        ew::InteractiveOptions options;
        options.headless = cl->headless;
        options.assets = cl->assets;
        // Copied only when given, so that the default scene in the options stays otherwise. The ad
        // mode and relay port work the same way, while the plain assignments pass an empty
        // optional on.
        if (cl->scene) options.scene = *cl->scene;
        options.stage = cl->stage;
        options.screenshots = cl->screenshots;
        if (cl->ads) options.ads = *cl->ads;
        options.server = cl->server;
        if (cl->relayPort) options.relayPort = *cl->relayPort;
        return ew::Application::RunInteractive(options);
    } catch (const std::exception& e) {
        std::fprintf(stderr, "emberwalk: %s\n", e.what());
        return kExitBadInput;
    }
}
