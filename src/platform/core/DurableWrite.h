#pragma once
// Writes that survive a crash or a power cut at any moment. A replacement goes to a temporary file
// beside the target, is flushed to the disk and renamed over it, so the old or the new content is
// there whole; an append is flushed before it returns (a torn last line at worst). New files are
// readable by the owner only. Callers word the failure: these say only where and why it stopped.
#include <filesystem>
#include <optional>
#include <string_view>

namespace ew {

enum class DurableWriteStep { Create, Write, Flush, Close, Replace };

struct DurableWriteFailure {
    DurableWriteStep step;
    int error;  // errno
};

// The temporary is removed again on any failure after it was made (never when it could not be
// created: the name may belong to something else).
std::optional<DurableWriteFailure> TryReplaceFile(const std::filesystem::path& target,
                                                  const std::filesystem::path& temporary,
                                                  std::string_view content);
std::optional<DurableWriteFailure> TryAppendFile(const std::filesystem::path& file, std::string_view content);

}  // namespace ew
