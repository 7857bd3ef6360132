#pragma once
// An event-driven HTTP/1.1 server. A few threads share one epoll set of every connection: each waits
// for the next connection with something to do, reads it, runs the handler on a request once it has
// come whole and writes the answer itself, so an answer costs no hand-off between threads. A
// connection is armed for one event at a time (EPOLLONESHOT), so one thread at a time holds it, and
// it costs a buffer, never a thread: clients that send or read slowly cannot starve the others. A
// request must arrive whole within requestTimeoutMs of its first byte, a connection idle between
// requests is closed after idleTimeoutMs, an answer must be taken within writeTimeoutMs, and one
// address holds at most maxConnectionsPerAddress connections (the next is answered 503 and closed).
//
// Requests carry their body with Content-Length (chunked bodies: 411); the head is at most
// maxHeaderBytes (431), the body at most maxBodyBytes (413). Answers always carry Content-Length.
// Keep-alive is HTTP/1.1's default; "Connection: close" and HTTP/1.0 end the connection after the
// answer, and so does every refusal of the front itself.
//
//   ew::http::HttpFront front({}, [](const HttpRequest& r) { return HttpResponse{200, "text/plain", "hi"}; },
//                             [](int status, std::string_view why) { return HttpResponse{status, ...}; });
//   front.Start("127.0.0.1", 0, &error);  ...  front.Stop();
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace ew::http {

struct HttpFrontOptions {
    // Threads serving connections. A handler runs on the thread that read its request, so this many
    // requests run at once, and while all of them run nothing is read or written.
    int threads = 3;
    int maxConnections = 4096;          // fewer when the process may open fewer files
    int maxConnectionsPerAddress = 64;  // 0: no cap
    int requestTimeoutMs = 10000;
    int idleTimeoutMs = 5000;
    int writeTimeoutMs = 10000;
    std::size_t maxHeaderBytes = 8192;
    std::size_t maxBodyBytes = std::size_t{64} * 1024;
};

struct HttpRequest {
    std::string method;
    std::string path;  // the target without its query
    std::string body;
    std::string remoteAddress;                                 // without the port
    std::vector<std::pair<std::string, std::string>> headers;  // names in lower case

    // The first header of that name (any case); empty when absent.
    std::string Header(std::string_view name) const;
};

struct HttpResponse {
    int status = 200;
    std::string contentType = "application/json";
    std::string body;
};

// Runs on a serving thread, several at once when there are several threads.
using HttpHandler = std::function<HttpResponse(const HttpRequest&)>;
// The answer to a request the front refuses itself (or a handler that threw), from its status and
// a short reason.
using HttpRefusal = std::function<HttpResponse(int status, std::string_view reason)>;

class HttpFront {
public:
    HttpFront(HttpFrontOptions options, HttpHandler handler, HttpRefusal refusal);
    HttpFront(const HttpFront&) = delete;
    HttpFront& operator=(const HttpFront&) = delete;
    ~HttpFront();

    // Binds host:port (port 0: any free port) and starts serving; false with the reason otherwise.
    bool Start(const std::string& host, std::uint16_t port, std::string* error);
    std::uint16_t Port() const;
    // Stops accepting and reading, lets the threads finish and answer the requests they hold, closes
    // everything.
    void Stop();

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

}  // namespace ew::http
