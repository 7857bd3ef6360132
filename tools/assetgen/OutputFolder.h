#pragma once
// The folder a part writes into. Files are named by paths relative to it, which may not leave it
// (no "..", not absolute); folders are made as needed. Text is written as given: the same content
// gives the same bytes.
#include <cmath>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

namespace ew::assetgen {

// A number as the parts write it into their JSON files: four decimals, and never "-0", so that the
// files read the same whatever rounding noise the generator's maths left.
inline double FileNumber(float v) {
    const double r = std::round(static_cast<double>(v) * 1e4) / 1e4;
    return r == 0 ? 0.0 : r;
}

class OutputFolder {
public:
    explicit OutputFolder(std::filesystem::path root);

    const std::filesystem::path& root() const { return root_; }
    // Throws std::runtime_error naming the file when it cannot be written or lies outside.
    void Write(const std::string& relative, const std::vector<std::uint8_t>& bytes) const;
    void Write(const std::string& relative, const std::string& text) const;
    // Indented JSON with a final newline; keys keep the order they were added in.
    void WriteJson(const std::string& relative, const nlohmann::ordered_json& doc) const;
    // Bytes written by this folder so far.
    std::uintmax_t bytesWritten() const { return *written_; }

private:
    std::filesystem::path Target(const std::string& relative) const;

    std::filesystem::path root_;
    std::shared_ptr<std::uintmax_t> written_ = std::make_shared<std::uintmax_t>(0);
};

}  // namespace ew::assetgen
