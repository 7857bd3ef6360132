#pragma once
// Files that survive a crash or a power cut at any moment: a replacement is written beside the file,
// flushed and renamed over it (the old or the new content, whole); an append is flushed before it
// returns (a torn last line at worst, which readers skip).
#include <filesystem>
#include <string>
#include <string_view>

namespace ew {

// Both throw std::runtime_error naming the file and what failed. New files are readable by the
// owner only.
void ReplaceFileDurably(const std::filesystem::path& file, std::string_view content);
void AppendFileDurably(const std::filesystem::path& file, std::string_view content);
// The whole file; empty when it does not exist.
std::string ReadFileIfAny(const std::filesystem::path& file);

}  // namespace ew
