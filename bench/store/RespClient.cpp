#include "RespClient.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <sys/socket.h>
#include <unistd.h>

#include <stdexcept>

namespace ew::bench {

RespClient::RespClient(std::uint16_t port) {
    fd_ = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_port = htons(port);
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    if (fd_ < 0 || ::connect(fd_, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0) {
        if (fd_ >= 0) ::close(fd_);
        throw std::runtime_error("no redis on port " + std::to_string(port));
    }
    const int on = 1;
    ::setsockopt(fd_, IPPROTO_TCP, TCP_NODELAY, &on, sizeof on);
}

RespClient::~RespClient() {
    ::close(fd_);
}

void RespClient::Append(const std::vector<std::string>& command) {
    out_ += "*" + std::to_string(command.size()) + "\r\n";
    for (const auto& part : command) out_ += "$" + std::to_string(part.size()) + "\r\n" + part + "\r\n";
}

void RespClient::Flush() {
    std::size_t done = 0;
    while (done < out_.size()) {
        const ssize_t n = ::send(fd_, out_.data() + done, out_.size() - done, 0);
        if (n <= 0) throw std::runtime_error("redis connection lost");
        done += static_cast<std::size_t>(n);
    }
    out_.clear();
}

char RespClient::Byte() {
    if (inPos_ == in_.size()) {
        in_.resize(64 * 1024);
        const ssize_t n = ::recv(fd_, in_.data(), in_.size(), 0);
        if (n <= 0) throw std::runtime_error("redis connection lost");
        in_.resize(static_cast<std::size_t>(n));
        inPos_ = 0;
    }
    return in_[inPos_++];
}

std::string RespClient::Line() {
    std::string line;
    for (char c = Byte(); c != '\r'; c = Byte()) line += c;
    Byte();  // '\n'
    return line;
}

RespReply RespClient::Read() {
    RespReply reply;
    reply.type = Byte();
    const std::string line = Line();
    switch (reply.type) {
        case '+':
        case '-':
            reply.text = line;
            break;
        case ':':
            reply.integer = std::stoll(line);
            break;
        case '$': {
            const long long size = std::stoll(line);
            reply.isNull = size < 0;
            for (long long i = 0; i < size; ++i) reply.text += Byte();
            if (size >= 0) Line();
            break;
        }
        case '*': {
            const long long count = std::stoll(line);
            for (long long i = 0; i < count; ++i) reply.items.push_back(Read());
            break;
        }
        default:
            throw std::runtime_error("unexpected redis reply");
    }
    return reply;
}

RespReply RespClient::Call(const std::vector<std::string>& command) {
    Append(command);
    Flush();
    return Read();
}

}  // namespace ew::bench
