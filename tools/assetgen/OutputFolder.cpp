/*
 * Turns relative names into paths under one root and writes bytes, text or JSON there. Text and
 * JSON both end in the byte version of Write, which checks the name, replaces the file and adds to
 * the byte count. Copies of a folder share that count.
 */
#include "OutputFolder.h"

#include <fstream>
#include <stdexcept>

namespace ew::assetgen {

OutputFolder::OutputFolder(std::filesystem::path root) : root_(std::move(root)) {}

std::filesystem::path OutputFolder::Target(const std::string& relative) const {
    const std::filesystem::path rel(relative);
    // On Windows "C:x" is not absolute yet has a root name, hence the separate test.
    if (relative.empty() || rel.is_absolute() || rel.has_root_name())
        throw std::runtime_error("'" + relative + "': an output file must be named relative to its folder");
    for (const auto& part : rel)
        if (part == "..")
            throw std::runtime_error("'" + relative + "': an output file may not leave its folder");
    return root_ / rel;
}

void OutputFolder::Write(const std::string& relative, const std::vector<std::uint8_t>& bytes) const {
    const std::filesystem::path target = Target(relative);
    std::error_code ec;
    // An error here is not reported by itself; opening the file then fails and the check below
    // throws.
    std::filesystem::create_directories(target.parent_path(), ec);
    std::ofstream out(target, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    // Closing flushes the buffer, so a late write error still shows in the check.
    out.close();
    if (!out) throw std::runtime_error(target.string() + ": cannot be written");
    *written_ += bytes.size();
}

void OutputFolder::Write(const std::string& relative, const std::string& text) const {
    Write(relative, std::vector<std::uint8_t>(text.begin(), text.end()));
}

void OutputFolder::WriteJson(const std::string& relative, const nlohmann::ordered_json& doc) const {
    Write(relative, doc.dump(1) + "\n");
}

}  // namespace ew::assetgen
