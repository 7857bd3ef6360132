/*
 * Writes content through POSIX calls and reports the first step that failed, with its errno. The
 * order carries the guarantee: the content is flushed and closed, then a replacement is renamed
 * into place, and the folder is flushed last.
 */
#include "platform/core/DurableWrite.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>

namespace ew {

namespace {

std::optional<DurableWriteFailure> Failure(DurableWriteStep step, int error) {
    return DurableWriteFailure{step, error};
}

// Writes everything, flushes it to the disk and closes fd, which it owns.
std::optional<DurableWriteFailure> WriteAndClose(int fd, std::string_view content) {
    std::size_t done = 0;
    while (done < content.size()) {
        const ssize_t n = ::write(fd, content.data() + done, content.size() - done);
        // A signal arrived before any byte was written, so the same range is tried again.
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) {
            // Saved first, because close may overwrite errno.
            const int error = errno;
            ::close(fd);
            return Failure(DurableWriteStep::Write, error);
        }
        // write may take less than it was offered: if 4 of 10 bytes went out, the next call starts
        // at offset 4 with 6 left.
        done += static_cast<std::size_t>(n);
    }
    if (::fsync(fd) != 0) {
        const int error = errno;
        ::close(fd);
        return Failure(DurableWriteStep::Flush, error);
    }
    if (::close(fd) != 0) return Failure(DurableWriteStep::Close, errno);
    return std::nullopt;
}

// A new or renamed entry lasts only once its folder is flushed; some file systems cannot, which costs
// durability but never a file's wholeness.
void SyncFolder(const std::filesystem::path& file) {
    // A bare file name has an empty parent path, which here means the current folder.
    const auto folder = file.parent_path().empty() ? std::filesystem::path(".") : file.parent_path();
    const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd >= 0) {
        ::fsync(fd);
        ::close(fd);
    }
}

}  // namespace

std::optional<DurableWriteFailure> TryReplaceFile(const std::filesystem::path& target,
                                                  const std::filesystem::path& temporary,
                                                  std::string_view content) {
    // O_TRUNC drops what an interrupted run may have left under this name; O_NOFOLLOW makes the
    // open fail if the name is a symbolic link.
    const int fd = ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC | O_NOFOLLOW, 0600);
    if (fd < 0) return Failure(DurableWriteStep::Create, errno);
    auto failure = WriteAndClose(fd, content);
    // Reached only once the content is on disk and closed. rename cannot cross file systems, so
    // the temporary must be on the target's.
    if (!failure && ::rename(temporary.c_str(), target.c_str()) != 0)
        failure = Failure(DurableWriteStep::Replace, errno);
    if (failure) {
        ::unlink(temporary.c_str());
        return failure;
    }
    SyncFolder(target);
    return std::nullopt;
}

std::optional<DurableWriteFailure> TryAppendFile(const std::filesystem::path& file,
                                                 std::string_view content) {
    std::error_code ignored;
    // Asked before the open, which would create the file. If the question itself fails the answer
    // is false, which costs only an extra folder flush.
    const bool existed = std::filesystem::exists(file, ignored);
    const int fd = ::open(file.c_str(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC | O_NOFOLLOW, 0600);
    if (fd < 0) return Failure(DurableWriteStep::Create, errno);
    if (auto failure = WriteAndClose(fd, content)) return failure;
    if (!existed) SyncFolder(file);
    return std::nullopt;
}

}  // namespace ew
