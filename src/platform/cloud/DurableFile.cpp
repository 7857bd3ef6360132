/*
 * Turns the failures reported by the shared write routines into exceptions that name the file, the
 * failed step and the system's error text, and reads whole files back. Replacing goes through a
 * second file beside the target, while appending works on the file itself.
 */
#include "platform/cloud/DurableFile.h"

#include <cstring>
#include <fstream>
#include <sstream>
#include <stdexcept>

#include "platform/core/DurableWrite.h"

namespace ew {

namespace {

[[noreturn]] void Fail(const std::filesystem::path& file, const char* what, int error) {
    throw std::runtime_error(file.string() + ": " + what + ": " + std::strerror(error));
}

const char* Verb(DurableWriteStep step) {
    switch (step) {
        case DurableWriteStep::Create:
            return "cannot create";
        case DurableWriteStep::Write:
            return "cannot write";
        case DurableWriteStep::Flush:
            return "cannot flush";
        case DurableWriteStep::Close:
            return "cannot close";
        case DurableWriteStep::Replace:
            return "cannot replace";
    }
    return "cannot write";
}

}  // namespace

void ReplaceFileDurably(const std::filesystem::path& file, std::string_view content) {
    // Kept in the same folder, so the final step is a rename within one file system: "key.json" is
    // written as "key.json.new".
    const auto temporary = std::filesystem::path(file.string() + ".new");
    // Only the last step concerns the target; earlier failures name the temporary file.
    if (const auto failure = TryReplaceFile(file, temporary, content))
        Fail(failure->step == DurableWriteStep::Replace ? file : temporary, Verb(failure->step),
             failure->error);
}

void AppendFileDurably(const std::filesystem::path& file, std::string_view content) {
    // An append may meet an existing file, so a failed Create step is worded as opening.
    if (const auto failure = TryAppendFile(file, content))
        Fail(file, failure->step == DurableWriteStep::Create ? "cannot open" : Verb(failure->step),
             failure->error);
}

std::string ReadFileIfAny(const std::filesystem::path& file) {
    // Binary mode keeps line endings and byte counts exactly as they are on the disk.
    std::ifstream in(file, std::ios::binary);
    if (!in) return {};
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

}  // namespace ew
