#include "platform/cloud/DurableFile.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <fstream>
#include <sstream>
#include <stdexcept>

namespace ew {

namespace {

[[noreturn]] void Fail(const std::filesystem::path& file, const char* what, int error) {
    throw std::runtime_error(file.string() + ": " + what + ": " + std::strerror(error));
}

void WriteAll(int fd, std::string_view content, const std::filesystem::path& file) {
    std::size_t done = 0;
    while (done < content.size()) {
        const ssize_t n = ::write(fd, content.data() + done, content.size() - done);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) {
            const int error = errno;
            ::close(fd);
            Fail(file, "cannot write", error);
        }
        done += static_cast<std::size_t>(n);
    }
    if (::fsync(fd) != 0) {
        const int error = errno;
        ::close(fd);
        Fail(file, "cannot flush", error);
    }
    if (::close(fd) != 0) Fail(file, "cannot close", errno);
}

void SyncFolder(const std::filesystem::path& file) {
    const auto folder = file.parent_path().empty() ? std::filesystem::path(".") : file.parent_path();
    const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd >= 0) {
        ::fsync(fd);
        ::close(fd);
    }
}

}  // namespace

void ReplaceFileDurably(const std::filesystem::path& file, std::string_view content) {
    const auto temporary = std::filesystem::path(file.string() + ".new");
    const int fd = ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC | O_NOFOLLOW, 0600);
    if (fd < 0) Fail(temporary, "cannot create", errno);
    WriteAll(fd, content, temporary);
    if (::rename(temporary.c_str(), file.c_str()) != 0) {
        const int error = errno;
        ::unlink(temporary.c_str());
        Fail(file, "cannot replace", error);
    }
    SyncFolder(file);
}

void AppendFileDurably(const std::filesystem::path& file, std::string_view content) {
    const bool existed = std::filesystem::exists(file);
    const int fd = ::open(file.c_str(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC | O_NOFOLLOW, 0600);
    if (fd < 0) Fail(file, "cannot open", errno);
    WriteAll(fd, content, file);
    if (!existed) SyncFolder(file);
}

std::string ReadFileIfAny(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    if (!in) return {};
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

}  // namespace ew
