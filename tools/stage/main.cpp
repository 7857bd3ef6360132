// emberwalk-stage: the stage author's tool. Plays a stage headless with its solution or none,
// searches the tap sequences that clear it, and proves the Classic stages; see the README's
// "The stage tool".
#include <algorithm>
#include <charconv>
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <filesystem>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "StageCheck.h"
#include "StageCommands.h"
#include "StageIndex.h"
#include "StagePlayer.h"
#include "StageSheet.h"

namespace {

using ew::stagetool::InputError;

void PrintUsage() {
    std::fprintf(
        stderr,
        "usage: emberwalk-stage [--assets DIR] COMMAND ...\n"
        "  --assets DIR  the asset folder (default: the one the build was made from)\n"
        "  run KEY [--solution FILE] [--no-taps] [--max-seconds S] [--windowed]\n"
        "      play the stage with its solution (default: assets/stages/solutions/<NNN>.json,\n"
        "      tutorial.json) or with no taps; prints the outcome and the game time\n"
        "  solve KEY --max-taps N [--timings A,B,...] [--max-seconds S] [--jobs J]\n"
        "      list the shortest tap sequences that clear the stage, taps at the given frames after\n"
        "      the start (default 5,60,120)\n"
        "  prove [FIRST-LAST] [--jobs J]\n"
        "      the stored solution clears, no taps do not, from stage 21 on no single tap does;\n"
        "      every stage the Load list names and every stage file (0 is the tutorial)\n"
        "  check KEY|FILE\n"
        "      the stage template is well formed; one line per fault\n"
        "  thumb KEY OUT.png    the stage as the game shows it at the start of play (GL: a display,\n"
        "                       such as Xvfb's)\n"
        "  sheet OUT.png        a contact sheet of every Classic stage with its number and level\n"

        "exit status: 0 the expected outcome, 1 otherwise, 2 bad input\n");
}

// The arguments after the command: positional ones and --options with their values.
struct Args {
    std::vector<std::string> positional;
    std::vector<std::pair<std::string, std::optional<std::string>>> options;

    // The first match wins: with "--jobs 2 --jobs 8" the answer is 2. A flag is stored without a
    // value and comes back as an empty string, so nullopt means only that the option was not
    // given; Has relies on this.
    std::optional<std::string> Value(const std::string& name) const {
        for (const auto& [n, v] : options)
            if (n == name) return v ? v : std::optional<std::string>(std::string());
        return std::nullopt;
    }
    bool Has(const std::string& name) const { return Value(name).has_value(); }
};

// Sorts the arguments from index 2 on, argv[1] being the command. Only a leading "--" makes an
// option, so "-5" is positional. Each command passes its own lists, and an option in neither is
// refused, not ignored.
Args Split(int argc, char** argv, const std::vector<std::string>& flags, const std::vector<std::string>& valued) {
    Args a;
    for (int i = 2; i < argc; ++i) {
        const std::string arg = argv[i];
        if (arg.rfind("--", 0) != 0) {
            a.positional.push_back(arg);
        } else if (std::find(flags.begin(), flags.end(), arg) != flags.end()) {
            a.options.emplace_back(arg, std::nullopt);
        } else if (std::find(valued.begin(), valued.end(), arg) != valued.end()) {
            if (i + 1 >= argc) throw InputError(arg + " needs a value");
            // The increment consumes the value, so the loop does not see it again as a positional
            // argument. It is taken as it stands, even when it begins with "--".
            a.options.emplace_back(arg, std::string(argv[++i]));
        } else {
            throw InputError("unknown option '" + arg + "'");
        }
    }
    return a;
}

// Both bounds are inclusive. from_chars skips no spaces and accepts no plus sign, and reports a
// number too large for int as an error; comparing end with the end of the text refuses a partial
// match such as "12x".
int WholeNumber(const std::string& text, const std::string& what, int min, int max) {
    int n = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), n);
    if (text.empty() || error != std::errc() || end != text.data() + text.size() || n < min || n > max)
        throw InputError(what + " takes a whole number from " + std::to_string(min) + " to " + std::to_string(max) +
                         ", not '" + text + "'");
    return n;
}

// An absent option gives the fallback unchecked. The empty text needs its own test, since strtod
// then stops at the start, which is also the end. The range is written as a negated condition so
// that "nan", for which every comparison is false, is refused as well.
double Seconds(const std::optional<std::string>& text, double fallback) {
    if (!text) return fallback;
    char* end = nullptr;
    const double s = std::strtod(text->c_str(), &end);
    if (text->empty() || end != text->c_str() + text->size() || !(s > 0 && s <= 3600))
        throw InputError("--max-seconds takes seconds above 0, up to 3600, not '" + *text + "'");
    return s;
}

int Jobs(const Args& a, int fallback) {
    const auto v = a.Value("--jobs");
    return v ? WholeNumber(*v, "--jobs", 1, 64) : fallback;
}

void ExpectPositional(const Args& a, std::size_t count, const char* what) {
    if (a.positional.size() != count) throw InputError(std::string("expected ") + what);
}

// Takes off a leading --assets, then hands the remaining arguments to one command and returns its
// exit status. Bad arguments leave as InputError, which main turns into a message and status 2.
int Dispatch(int argc, char** argv) {
    using namespace ew::stagetool;
    if (std::string(argv[1]) == "--assets") {
        // Four is the least that works: the program, --assets, the folder and a command.
        if (argc < 4) throw InputError("--assets DIR goes before the command");
        // With an error code, is_directory returns false instead of throwing, so an unreadable
        // path gets the same message as a missing one.
        std::error_code error;
        if (!std::filesystem::is_directory(argv[2], error))
            throw InputError(std::string("--assets: no folder '") + argv[2] + "'");
        SetAssetsDir(argv[2]);
        // Shifting by two puts the command back at argv[1], where the code below and Split expect
        // it: "--assets DIR check 12" goes on as "check 12" with argc 3.
        argv += 2;
        argc -= 2;
    }
    const std::string command = argv[1];
    if (command == "run") {
        const Args a = Split(argc, argv, {"--no-taps", "--windowed"}, {"--solution", "--max-seconds"});
        ExpectPositional(a, 1, "run KEY");
        RunOptions o;
        o.stage = a.positional[0];
        if (const auto s = a.Value("--solution")) o.solution = *s;
        o.noTaps = a.Has("--no-taps");
        if (o.noTaps && o.solution) throw InputError("--solution and --no-taps exclude each other");
        // The options' own default is passed as the fallback, so leaving out --max-seconds keeps
        // it.
        o.maxSeconds = Seconds(a.Value("--max-seconds"), o.maxSeconds);
        o.windowed = a.Has("--windowed");
        return RunCommand(o);
    }
    if (command == "solve") {
        const Args a = Split(argc, argv, {}, {"--max-taps", "--timings", "--max-seconds", "--jobs"});
        ExpectPositional(a, 1, "solve KEY --max-taps N");
        SolveOptions o;
        o.stage = a.positional[0];
        const auto taps = a.Value("--max-taps");
        if (!taps) throw InputError("solve needs --max-taps N");
        // 0 is allowed and plays only the run without taps. The number of sequences grows steeply
        // with each further tap, and the bound of 6 limits that.
        o.search.maxTaps = WholeNumber(*taps, "--max-taps", 0, 6);
        if (const auto t = a.Value("--timings")) {
            // The given frames replace the defaults instead of adding to them.
            o.search.timings.clear();
            std::string_view rest = *t;
            while (true) {
                const auto comma = rest.find(',');
                // Without a comma left, substr(0, npos) takes the whole rest, so "5,60,120" gives
                // 5, 60 and 120 in three rounds. An empty piece, as after the comma in "5,", is
                // refused by WholeNumber.
                o.search.timings.push_back(
                    WholeNumber(std::string(rest.substr(0, comma)), "--timings", 0, 1'000'000));
                // Equal frames are refused too: a timing given twice would make Sequences build
                // the same taps more than once.
                if (o.search.timings.size() > 1 &&
                    o.search.timings.back() <= o.search.timings[o.search.timings.size() - 2])
                    throw InputError("--timings takes increasing frames, as 5,60,120");
                if (comma == std::string_view::npos) break;
                rest.remove_prefix(comma + 1);
            }
        }
        o.search.maxSeconds = Seconds(a.Value("--max-seconds"), o.search.maxSeconds);
        // hardware_concurrency may return 0 when the count is unknown, hence the floor of 1. The
        // default is then at most four jobs: 2 on two cores, 4 on sixteen.
        const int cores = static_cast<int>(std::max(1u, std::thread::hardware_concurrency()));
        o.search.jobs = Jobs(a, std::min(4, cores));
        return SolveCommand(o);
    }
    if (command == "prove") {
        const Args a = Split(argc, argv, {}, {"--jobs", "--max-seconds"});
        if (a.positional.size() > 1) throw InputError("expected prove [FIRST-LAST]");
        ProveOptions o;
        // "21-30" sets 21 and 30, and "7" sets both ends to 7. The first number is the lower bound
        // for the second, so "9-3" is refused, as is a range with either side of the dash empty.
        // With no range the defaults of ProveOptions stand.
        if (!a.positional.empty()) {
            const std::string& range = a.positional[0];
            const auto dash = range.find('-');
            o.first = WholeNumber(range.substr(0, dash), "the range", kTutorial, kLastStage);
            o.last = dash == std::string::npos ? o.first
                                               : WholeNumber(range.substr(dash + 1), "the range", o.first, kLastStage);
        }
        o.jobs = Jobs(a, 1);
        o.maxSeconds = Seconds(a.Value("--max-seconds"), o.maxSeconds);
        return ProveCommand(o);
    }
    if (command == "check") {
        const Args a = Split(argc, argv, {}, {});
        ExpectPositional(a, 1, "check KEY|FILE");
        const std::vector<std::string> faults = CheckStage(a.positional[0]);
        for (const std::string& fault : faults) std::printf("%s\n", fault.c_str());
        if (faults.empty()) std::printf("%s: well formed\n", ResolveStage(a.positional[0]).c_str());
        // Faults in the template are an outcome of the check, not bad input to the tool, so they
        // give 1 and not 2.
        return faults.empty() ? 0 : 1;
    }
    if (command == "thumb") {
        const Args a = Split(argc, argv, {}, {});
        ExpectPositional(a, 2, "thumb KEY OUT.png");
        return ThumbCommand(a.positional[0], a.positional[1]);
    }
    if (command == "sheet") {
        const Args a = Split(argc, argv, {}, {});
        ExpectPositional(a, 1, "sheet OUT.png");
        return SheetCommand(a.positional[0]);
    }
    throw InputError("unknown command '" + command + "'");
}

}  // namespace

int main(int argc, char** argv) {
    // The count is tested first, since argv[1] is no string to read when there are no arguments.
    // Asking for help succeeds with 0; giving no command counts as bad input.
    if (argc < 2 || std::string(argv[1]) == "--help" || std::string(argv[1]) == "-h") {
        PrintUsage();
        return argc < 2 ? 2 : 0;
    }
    try {
        return Dispatch(argc, argv);
    } catch (const InputError& e) {
        std::fprintf(stderr, "emberwalk-stage: %s\n", e.what());
        return 2;
    } catch (const std::exception& e) {
        std::fprintf(stderr, "emberwalk-stage: %s\n", e.what());
        return 2;
    }
}
