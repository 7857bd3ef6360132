#pragma once
// A part is one generator: it reads its recipes, writes its files into its folder and lists them in
// its catalogue, which it writes last. Parts are listed once, in Parts.cpp.
#include <filesystem>
#include <string>
#include <vector>

#include "CatalogueWriter.h"
#include "OutputFolder.h"

namespace ew::assetgen {

struct PartContext {
    OutputFolder out;
    std::filesystem::path recipes;  // the folder of the recipe files (assets/recipes)
};

struct PartInfo {
    std::string name;     // the subcommand: `assetgen <name> --out DIR`
    std::string summary;  // one line for --help
    void (*run)(const PartContext& context);
};

const std::vector<PartInfo>& Parts();
// The part of that name, null if none.
const PartInfo* FindPart(const std::string& name);

}  // namespace ew::assetgen
