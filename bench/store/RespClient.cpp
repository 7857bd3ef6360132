/*
 * Encodes Redis commands, sends them and parses the replies. Append gathers commands in out_,
 * Flush sends them together, and Read takes one reply off the connection, so a caller that
 * pipelines must call Read once for each command flushed.
 */
#include "RespClient.h"

#include <sys/socket.h>
#include <unistd.h>

#include <stdexcept>

#include "LoopbackConnection.h"

namespace ew::bench {

RespClient::RespClient(std::uint16_t port) : fd_(ConnectToLoopback(port, "redis")) {}

RespClient::~RespClient() {
    ::close(fd_);
}

void RespClient::Append(const std::vector<std::string>& command) {
    out_ += "*" + std::to_string(command.size()) + "\r\n";
    // Sizes count bytes: {"GET", "a"} is sent as *2, $3, GET, $1, a, each followed by CR LF.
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
    // Calls recv only when the buffer is used up; in_ is then cut to what arrived, so inPos_
    // reaching its size means empty again.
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
            // Size -1 is the null reply and has nothing after it, while size 0 still has a line
            // end, which Line() below consumes.
            reply.isNull = size < 0;
            for (long long i = 0; i < size; ++i) reply.text += Byte();
            if (size >= 0) Line();
            break;
        }
        case '*': {
            const long long count = std::stoll(line);
            // Elements are whole replies themselves, so nested arrays are read by recursion.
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
