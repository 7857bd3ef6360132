#pragma once
// For the tests of the asset generator's parts: one part run from the real recipes into a fresh
// temporary folder, and what a folder holds, to compare two runs byte for byte.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <string>

#include "assetgen/Part.h"

namespace ew::test {

inline std::filesystem::path GeneratePart(const std::string& name,
                                          void (*run)(const assetgen::PartContext&)) {
    const std::filesystem::path out = std::filesystem::path(::testing::TempDir()) /
                                      ("ew_assetgen_" + name + "_" + std::to_string(getpid()));
    std::filesystem::remove_all(out);
    run(assetgen::PartContext{assetgen::OutputFolder(out), EMBERWALK_RECIPES_DIR});
    return out;
}

// Every file below the folder by its relative path, with its bytes.
inline std::map<std::string, std::string> FilesBelow(const std::filesystem::path& root) {
    std::map<std::string, std::string> files;
    for (const auto& e : std::filesystem::recursive_directory_iterator(root)) {
        if (!e.is_regular_file()) continue;
        std::ifstream in(e.path(), std::ios::binary);
        files[std::filesystem::relative(e.path(), root).string()] =
            std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }
    return files;
}

}  // namespace ew::test
