/*
 * Gathers asset entries under unique keys and writes them, in the order added, as one JSON
 * document.
 */
#include "CatalogueWriter.h"

#include <stdexcept>

namespace ew::assetgen {

// The key is compared with all earlier entries before anything is stored, so a duplicate leaves
// the list unchanged.
void CatalogueWriter::Add(std::string key, std::string path, std::string kind,
                          std::vector<std::string> labels) {
    for (const CatalogueEntry& e : entries_)
        if (e.key == key) throw std::invalid_argument("catalogue key '" + key + "' added twice");
    entries_.push_back({std::move(key), std::move(path), std::move(kind), std::move(labels)});
}

void CatalogueWriter::Write(const OutputFolder& out) const {
    nlohmann::ordered_json assets = nlohmann::ordered_json::array();
    for (const CatalogueEntry& e : entries_) {
        nlohmann::ordered_json j = {{"key", e.key}, {"path", e.path}, {"kind", e.kind}};
        // An entry without labels gets no "labels" member at all, rather than an empty array.
        if (!e.labels.empty()) j["labels"] = e.labels;
        assets.push_back(j);
    }
    out.WriteJson("catalogue.json", {{"format", 1}, {"assets", assets}});
}

}  // namespace ew::assetgen
