/*
 * Sends one request at a time over a single kept connection and waits for its answer. Call writes
 * the request, then has Receive append what the socket yields to in_ until first the head and then
 * the whole body are there.
 */
#include "HttpClient.h"

#include <sys/socket.h>
#include <unistd.h>

#include <cstdlib>
#include <stdexcept>

#include "LoopbackConnection.h"

namespace ew::bench {

HttpClient::HttpClient(std::uint16_t port) : fd_(ConnectToLoopback(port, "HTTP server")) {}

HttpClient::~HttpClient() {
    ::close(fd_);
}

void HttpClient::Receive() {
    char chunk[16 * 1024];
    const ssize_t n = ::recv(fd_, chunk, sizeof chunk, 0);
    // recv returns 0 once the server has closed and -1 on an error; in both cases the awaited
    // answer cannot be completed.
    if (n <= 0) throw std::runtime_error("HTTP connection lost");
    in_.append(chunk, static_cast<std::size_t>(n));
}

HttpReply HttpClient::Call(const std::string& method, const std::string& path,
                           const std::vector<std::pair<std::string, std::string>>& headers,
                           const std::string& body) {
    std::string out = method + " " + path + " HTTP/1.1\r\nHost: 127.0.0.1\r\n";
    for (const auto& [name, value] : headers) out += name + ": " + value + "\r\n";
    if (!body.empty()) out += "Content-Type: application/json\r\n";
    out += "Content-Length: " + std::to_string(body.size()) + "\r\n\r\n" + body;
    // One send may take only part of the request, so this goes on from done until all is handed
    // over.
    for (std::size_t done = 0; done < out.size();) {
        const ssize_t n = ::send(fd_, out.data() + done, out.size() - done, MSG_NOSIGNAL);
        if (n <= 0) throw std::runtime_error("HTTP connection lost");
        done += static_cast<std::size_t>(n);
    }
    std::size_t headEnd = std::string::npos;
    while ((headEnd = in_.find("\r\n\r\n")) == std::string::npos) Receive();
    const std::string head = in_.substr(0, headEnd);
    if (head.compare(0, 9, "HTTP/1.1 ") != 0) throw std::runtime_error("not an HTTP answer");
    HttpReply reply;
    // The number starts after the 9 characters compared above: "HTTP/1.1 200 OK" gives 200.
    reply.status = std::atoi(head.c_str() + 9);
    // The front writes its headers in one spelling; this client needs no other.
    const std::size_t length = head.find("\r\nContent-Length: ");
    if (length == std::string::npos) throw std::runtime_error("an answer without Content-Length");
    // 18 is the length of the searched text, its leading line break included, so parsing starts at
    // the first digit.
    const std::size_t bodyBytes = std::strtoull(head.c_str() + length + 18, nullptr, 10);
    while (in_.size() < headEnd + 4 + bodyBytes) Receive();
    reply.body = in_.substr(headEnd + 4, bodyBytes);
    // Removes just this answer, its 4-byte blank line included, so the next Call starts at its own
    // head.
    in_.erase(0, headEnd + 4 + bodyBytes);
    return reply;
}

}  // namespace ew::bench
