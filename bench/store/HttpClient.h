#pragma once
// Just enough of an HTTP/1.1 client for the benchmark, in the manner of RespClient: one connection
// kept open, each request written with one send, the answer read by its Content-Length. It asks
// what the Redis client asks of its server, so the two rows compare the servers, not the clients.
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

namespace ew::bench {

struct HttpReply {
    int status = 0;
    std::string body;
};

class HttpClient {
public:
    // Throws std::runtime_error when nothing answers on 127.0.0.1:port.
    explicit HttpClient(std::uint16_t port);
    HttpClient(const HttpClient&) = delete;
    HttpClient& operator=(const HttpClient&) = delete;
    ~HttpClient();

    // Throws std::runtime_error when the connection is lost or the answer is not HTTP.
    HttpReply Call(const std::string& method, const std::string& path,
                   const std::vector<std::pair<std::string, std::string>>& headers, const std::string& body);

private:
    void Receive();

    int fd_ = -1;
    std::string in_;
};

}  // namespace ew::bench
