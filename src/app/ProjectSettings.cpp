/*
 * Reads the settings from one JSON file and stops at the first bad field with a DataError.
 * Company, product and version are required; layers and mixer groups may be left out, but are
 * checked in full when present.
 */
#include "app/ProjectSettings.h"

#include "platform/core/DataFile.h"

namespace ew {

namespace {
// An absent field, one of another type and an empty string all give the same error.
std::string RequireString(const Json& doc, const std::string& key, const std::string& file) {
    if (!doc.contains(key) || !doc[key].is_string() || doc[key].get<std::string>().empty())
        throw DataError(file + ": field '" + key + "': expected a non-empty string");
    return doc[key].get<std::string>();
}
}  // namespace

ProjectSettings ProjectSettings::Load(const std::filesystem::path& file) {
    const std::string name = file.string();
    const Json doc = ParseJson(ReadDataFile(file), name);
    if (!doc.is_object()) throw DataError(name + ": the file must hold a JSON object");
    ProjectSettings s;
    s.company = RequireString(doc, "company", name);
    s.product = RequireString(doc, "product", name);
    s.version = RequireString(doc, "version", name);
    if (doc.contains("layers")) {
        if (!doc["layers"].is_object()) throw DataError(name + ": field 'layers': expected an object");
        for (const auto& [index, layerName] : doc["layers"].items()) {
            int i = -1;
            try {
                std::size_t used = 0;
                i = std::stoi(index, &used);
                // stoi stops at the first character it can't use, so "8x" gives 8 with one of two
                // characters used, and is rejected.
                if (used != index.size()) i = -1;
            } catch (const std::exception&) {
                // Text without a number, or a number too large for an int, joins the same error
                // path as a negative index.
                i = -1;
            }
            if (i < 0 || !layerName.is_string())
                throw DataError(name + ": field 'layers." + index + "': expected a layer number and a name");
            try {
                s.layers.Define(i, layerName.get<std::string>());
            } catch (const std::invalid_argument& e) {
                // Rethrown as DataError so that the message names the file and the layer's key.
                throw DataError(name + ": field 'layers." + index + "': " + e.what());
            }
        }
    }
    if (doc.contains("mixer_groups")) {
        const Json& groups = doc["mixer_groups"];
        if (!groups.is_array()) throw DataError(name + ": field 'mixer_groups': expected a list of names");
        for (const Json& g : groups) {
            if (!g.is_string() || g.get<std::string>().empty())
                throw DataError(name + ": field 'mixer_groups': expected a list of names");
            s.mixerGroups.push_back(g.get<std::string>());
        }
    }
    return s;
}

}  // namespace ew
