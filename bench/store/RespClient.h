#pragma once
// Just enough of the Redis protocol (RESP2) for the benchmark: commands as arrays of bulk strings,
// pipelined, and their replies read back.
#include <cstdint>
#include <string>
#include <vector>

namespace ew::bench {

struct RespReply {
    char type = 0;  // '+' status, '-' error, ':' integer, '$' bulk (null: isNull), '*' array
    std::string text;
    std::int64_t integer = 0;
    bool isNull = false;
    std::vector<RespReply> items;
};

class RespClient {
public:
    // Throws std::runtime_error when nothing answers on 127.0.0.1:port.
    explicit RespClient(std::uint16_t port);
    RespClient(const RespClient&) = delete;
    RespClient& operator=(const RespClient&) = delete;
    ~RespClient();

    // Queues a command; Flush sends what is queued.
    void Append(const std::vector<std::string>& command);
    void Flush();
    RespReply Read();
    RespReply Call(const std::vector<std::string>& command);

private:
    char Byte();
    std::string Line();

    int fd_ = -1;
    std::string out_;
    std::string in_;
    std::size_t inPos_ = 0;
};

}  // namespace ew::bench
