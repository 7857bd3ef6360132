// The layers of src/ are checked, not only kept: every quoted #include of src/** and every CMake
// library dependency between the folders of src/ goes to the same layer or a lower one.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <optional>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include <unistd.h>

#ifndef EMBERWALK_SOURCE_DIR
#error "EMBERWALK_SOURCE_DIR must name the src folder"
#endif

namespace ew {
namespace {

namespace fs = std::filesystem;

// The layer order of src/, lowest first; the folders of one row form one layer. A folder includes
// (and links) only from its own layer and the layers before it: the engine from no game folder,
// the game's base from the engine only, and so on up to the executable.
const std::vector<std::vector<std::string>> kLayerOrder = {
    {"platform"},                                     // the engine
    {"foundation"},                                   // constant tables, save store, scene record, names
    {"services"},                                     // ads and analytics
    {"progression"},                                  // characters, modes, unlocks, coins, lives
    {"audio"},                                        // the audio manager and voices
    {"menu"},                                         // the home menu's pieces
    {"classic"},                                      // the Classic mode
    {"stage", "enemies"},                             // stage objects and enemies
    {"closet", "versus", "ranking", "presentation"},  // the screens above the Classic mode
    {"app"},                                          // the executable
};

std::optional<std::size_t> LayerOf(const std::string& folder) {
    for (std::size_t i = 0; i < kLayerOrder.size(); ++i)
        if (std::find(kLayerOrder[i].begin(), kLayerOrder[i].end(), folder) != kLayerOrder[i].end()) return i;
    return std::nullopt;
}

std::string Below(std::size_t layer) {
    std::string list;
    for (std::size_t i = 0; i <= layer; ++i)
        for (const std::string& folder : kLayerOrder[i]) list += (list.empty() ? "" : ", ") + folder;
    return list;
}

std::string Read(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

int LineAt(const std::string& text, std::size_t offset) {
    return 1 + static_cast<int>(
                   std::count(text.begin(), text.begin() + static_cast<std::ptrdiff_t>(offset), '\n'));
}

// "<file>:<line>: <from> -> <to> (<what>): <from> may use only <folders>" for an edge that breaks
// the order; nothing when it keeps it or leads outside src/.
std::optional<std::string> Check(const std::string& where, const std::string& from, const std::string& to,
                                 const std::string& what) {
    const auto fromLayer = LayerOf(from);
    const auto toLayer = LayerOf(to);
    if (!fromLayer || !toLayer || *toLayer <= *fromLayer) return std::nullopt;
    return where + ": " + from + " -> " + to + " (" + what + "): " + from + " may use only " +
           Below(*fromLayer);
}

// Every edge of the tree under src that breaks the layer order, and every folder of it that the
// order does not name.
std::vector<std::string> LayerViolations(const fs::path& src) {
    std::vector<std::string> faults;
    std::vector<std::string> folders;
    for (const auto& e : fs::directory_iterator(src)) {
        if (!e.is_directory()) continue;
        const std::string folder = e.path().filename().string();
        folders.push_back(folder);
        if (!LayerOf(folder)) faults.push_back("src/" + folder + ": the folder is not in the layer order");
    }
    const auto isFolder = [&folders](const std::string& name) {
        return std::find(folders.begin(), folders.end(), name) != folders.end();
    };

    // Targets by the folder of src/ that defines them.
    static const std::regex kDefinition(
        R"((?:emberwalk_module|add_library|add_executable)\s*\(\s*([A-Za-z0-9_]+))");
    static const std::regex kCall(R"((emberwalk_module|target_link_libraries)\s*\(([^)]*)\))");
    std::map<std::string, std::string> targetFolder;
    std::vector<fs::path> cmakeFiles;
    std::vector<fs::path> sources;
    for (const auto& e : fs::recursive_directory_iterator(src)) {
        if (!e.is_regular_file()) continue;
        const fs::path rel = fs::relative(e.path(), src);
        const std::string folder = rel.begin()->string();
        if (rel.filename() == "CMakeLists.txt") {
            cmakeFiles.push_back(e.path());
            const std::string text = Read(e.path());
            for (std::sregex_iterator m(text.begin(), text.end(), kDefinition), end; m != end; ++m)
                targetFolder[(*m)[1]] = folder;
        }
        const std::string ext = rel.extension().string();
        if (ext == ".h" || ext == ".hpp" || ext == ".cpp" || ext == ".cc" || ext == ".inl")
            sources.push_back(e.path());
    }
    std::sort(sources.begin(), sources.end());
    std::sort(cmakeFiles.begin(), cmakeFiles.end());

    static const std::regex kInclude(R"(^\s*#\s*include\s*"([^"/]+)/[^"]*")");
    for (const fs::path& file : sources) {
        const fs::path rel = fs::relative(file, src);
        const std::string from = rel.begin()->string();
        std::istringstream lines(Read(file));
        std::string line;
        for (int number = 1; std::getline(lines, line); ++number) {
            std::smatch m;
            if (!std::regex_search(line, m, kInclude) || !isFolder(m[1])) continue;
            const std::string where = "src/" + rel.generic_string() + ":" + std::to_string(number);
            if (auto fault =
                    Check(where, from, m[1], "#include \"" + m[0].str().substr(m[0].str().find('"') + 1)))
                faults.push_back(*fault);
        }
    }

    for (const fs::path& file : cmakeFiles) {
        const std::string text = Read(file);
        const std::string from = fs::relative(file, src).begin()->string();
        for (std::sregex_iterator m(text.begin(), text.end(), kCall), end; m != end; ++m) {
            std::istringstream args((*m)[2].str());
            std::string target;
            args >> target;
            const std::size_t argsAt = static_cast<std::size_t>(m->position(2));
            std::string dep;
            while (args >> dep) {
                const auto found = targetFolder.find(dep);
                if (found == targetFolder.end()) continue;
                const std::size_t at = text.find(dep, argsAt);
                const std::string where = "src/" + fs::relative(file, src).generic_string() + ":" +
                                          std::to_string(LineAt(text, at));
                if (auto fault = Check(where, from, found->second, target + " links " + dep))
                    faults.push_back(*fault);
            }
        }
    }
    return faults;
}

std::string Joined(const std::vector<std::string>& lines) {
    std::string all;
    for (const std::string& line : lines) all += line + "\n";
    return all;
}

TEST(LayerOrder, TheSourceTreeKeepsIt) {
    const std::vector<std::string> faults = LayerViolations(EMBERWALK_SOURCE_DIR);
    EXPECT_TRUE(faults.empty()) << Joined(faults);
}

// A small tree written for one case.
class SourceTree {
public:
    // The process id keeps the cases apart when CTest runs them side by side.
    SourceTree()
        : root_(fs::path(::testing::TempDir()) /
                ("ew_layers_" + std::to_string(getpid()) + "_" + std::to_string(++count_))) {
        fs::remove_all(root_);
        for (const char* folder :
             {"platform/core", "foundation", "menu", "classic", "stage", "enemies", "app"})
            fs::create_directories(root_ / folder);
    }
    ~SourceTree() { fs::remove_all(root_); }
    void Write(const std::string& path, const std::string& text) const {
        std::ofstream(root_ / path) << text;
    }
    const fs::path& root() const { return root_; }

private:
    static inline int count_ = 0;
    fs::path root_;
};

TEST(LayerOrder, NamesTheFileTheLineAndTheEdgeOfEachFault) {
    struct Case {
        const char* path;
        const char* text;
        const char* fault;  // nullptr: the order is kept
    };
    const Case cases[] = {
        {"menu/List.cpp", "#include \"menu/List.h\"\n\n#include \"classic/TapManager.h\"\n",
         "src/menu/List.cpp:3: menu -> classic (#include \"classic/TapManager.h\"): menu may use only "
         "platform, foundation, services, progression, audio, menu"},
        {"platform/core/World.h", "#pragma once\n#include \"foundation/Tags.h\"\n",
         "src/platform/core/World.h:2: platform -> foundation (#include \"foundation/Tags.h\"): platform may "
         "use only platform"},
        {"app/Main.cpp", "#include \"classic/GameManager.h\"\n#include \"platform/core/World.h\"\n", nullptr},
        {"stage/Bomb.cpp", "#include \"enemies/Enemy.h\"\n", nullptr},  // one layer
        {"classic/Game.cpp", "#include <vector>\n#include \"Local.h\"\n#include \"tools/x/Y.h\"\n", nullptr},
        {"menu/CMakeLists.txt",
         "emberwalk_module(ew_menu\n  SOURCES List.cpp\n  DEPS ew_platform ew_classic)\n",
         "src/menu/CMakeLists.txt:3: menu -> classic (ew_menu links ew_classic): menu may use only "
         "platform, foundation, services, progression, audio, menu"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        SourceTree tree;
        tree.Write("classic/CMakeLists.txt", "emberwalk_module(ew_classic SOURCES Game.cpp DEPS ew_menu)\n");
        tree.Write("platform/CMakeLists.txt", "add_library(ew_platform INTERFACE)\n");
        tree.Write(c.path, c.text);
        const std::vector<std::string> faults = LayerViolations(tree.root());
        if (c.fault) {
            EXPECT_EQ(faults, std::vector<std::string>{c.fault});
        } else {
            EXPECT_TRUE(faults.empty()) << Joined(faults);
        }
    }
}

TEST(LayerOrder, AFolderOutsideTheOrderIsAFault) {
    SourceTree tree;
    fs::create_directories(tree.root() / "extras");
    EXPECT_EQ(LayerViolations(tree.root()),
              std::vector<std::string>{"src/extras: the folder is not in the layer order"});
}

}  // namespace
}  // namespace ew
