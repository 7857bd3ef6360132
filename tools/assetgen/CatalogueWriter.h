#pragma once
// The catalogue.json of a part, in the format of assets/catalogue.json: entries in the order they
// were added, paths relative to the part's folder. Write it last, after every file it names: the
// build takes a present catalogue.json as a finished part.
#include <string>
#include <vector>

#include "OutputFolder.h"

namespace ew::assetgen {

struct CatalogueEntry {
    std::string key;
    std::string path;
    std::string kind;
    std::vector<std::string> labels;
};

class CatalogueWriter {
public:
    // Throws std::invalid_argument for a key already added.
    void Add(std::string key, std::string path, std::string kind, std::vector<std::string> labels = {});
    const std::vector<CatalogueEntry>& entries() const { return entries_; }
    void Write(const OutputFolder& out) const;

private:
    std::vector<CatalogueEntry> entries_;
};

}  // namespace ew::assetgen
