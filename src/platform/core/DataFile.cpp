#include "platform/core/DataFile.h"

#include <fstream>
#include <sstream>

namespace ew {

std::string ReadDataFile(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) throw DataError(path.string() + ": cannot open the file");
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

Json ParseJson(const std::string& text, const std::string& source) {
    try {
        return Json::parse(text);
    } catch (const Json::parse_error& e) {
        throw DataError(source + ": not valid JSON: " + e.what());
    }
}

}  // namespace ew
