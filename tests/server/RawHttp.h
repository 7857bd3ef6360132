#pragma once
// HTTP by hand over a plain socket, for what a well-behaved client never does: a request that
// arrives a byte at a time, a head that is too long, a connection from another loopback address
// (the whole of 127.0.0.0/8 reaches this machine, so each 127.0.0.x counts as its own address).
#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <cstdint>
#include <string>
#include <string_view>

namespace ew::test {

class RawHttp {
public:
    // Connects from source (an address of this machine) to 127.0.0.1:port; Open() says whether it did.
    RawHttp(const char* source, std::uint16_t port) {
        fd_ = ::socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in from{};
        from.sin_family = AF_INET;
        inet_pton(AF_INET, source, &from.sin_addr);
        sockaddr_in to{};
        to.sin_family = AF_INET;
        to.sin_port = htons(port);
        inet_pton(AF_INET, "127.0.0.1", &to.sin_addr);
        if (::bind(fd_, reinterpret_cast<sockaddr*>(&from), sizeof from) != 0 ||
            ::connect(fd_, reinterpret_cast<sockaddr*>(&to), sizeof to) != 0) {
            ::close(fd_);
            fd_ = -1;
        }
    }
    RawHttp(const RawHttp&) = delete;
    RawHttp& operator=(const RawHttp&) = delete;
    RawHttp(RawHttp&& other) noexcept : fd_(other.fd_) { other.fd_ = -1; }
    ~RawHttp() {
        if (fd_ >= 0) ::close(fd_);
    }

    bool Open() const { return fd_ >= 0; }
    // False once the server has closed the connection.
    bool Send(std::string_view bytes) {
        return fd_ >= 0 &&
               ::send(fd_, bytes.data(), bytes.size(), MSG_NOSIGNAL) == static_cast<ssize_t>(bytes.size());
    }
    // The next answer: what arrives until the server closes, a whole answer is in, or `patience`
    // passes. Bytes past a whole answer (the next one, pipelined) are kept for the next call.
    std::string Read(std::chrono::milliseconds patience = std::chrono::seconds(10)) {
        const auto deadline = std::chrono::steady_clock::now() + patience;
        while (fd_ >= 0 && !closed_ && std::chrono::steady_clock::now() < deadline &&
               WholeSize(pending_) == 0) {
            pollfd p{fd_, POLLIN, 0};
            if (::poll(&p, 1, 20) <= 0) continue;
            char chunk[4096];
            const ssize_t n = ::recv(fd_, chunk, sizeof chunk, 0);
            if (n <= 0) {
                closed_ = true;
                break;
            }
            pending_.append(chunk, static_cast<std::size_t>(n));
        }
        const std::size_t size = WholeSize(pending_);
        std::string answer = size == 0 ? std::move(pending_) : pending_.substr(0, size);
        pending_ = size == 0 ? std::string() : pending_.substr(size);
        return answer;
    }
    // Whether the server closed the connection within `patience`, dropping whatever it sent.
    bool ClosedWithin(std::chrono::milliseconds patience) {
        const auto deadline = std::chrono::steady_clock::now() + patience;
        while (!closed_ && std::chrono::steady_clock::now() < deadline) Read(std::chrono::milliseconds(50));
        return closed_;
    }

    static int Status(const std::string& answer) {
        if (answer.rfind("HTTP/1.1 ", 0) != 0 || answer.size() < 12) return 0;
        return std::stoi(answer.substr(9, 3));
    }

private:
    // The length of the whole answer at the front of text (a head and as many body bytes as its
    // Content-Length says); 0 while it is not all there.
    static std::size_t WholeSize(const std::string& text) {
        const auto end = text.find("\r\n\r\n");
        if (end == std::string::npos) return 0;
        const auto at = text.find("Content-Length: ");
        const std::size_t body = at == std::string::npos || at > end ? 0 : std::stoul(text.substr(at + 16));
        return text.size() >= end + 4 + body ? end + 4 + body : 0;
    }

    int fd_ = -1;
    bool closed_ = false;
    std::string pending_;
};

}  // namespace ew::test
