#include "http/HttpFront.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <netdb.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <sys/epoll.h>
#include <sys/eventfd.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <charconv>
#include <chrono>
#include <condition_variable>
#include <cstring>
#include <deque>
#include <mutex>
#include <thread>
#include <unordered_map>

#include "common/AddressCounter.h"

namespace ew::http {

namespace {

using Clock = std::chrono::steady_clock;

// The loop wakes at least this often to close connections past their deadlines.
constexpr int kSweepMs = 50;
// How long a refused client may go on sending before the close. Closing with its bytes unread
// would reset the connection, and the client could lose the refusal it has not read yet.
constexpr int kDrainMs = 1000;
constexpr int kListenBacklog = 1024;
// Descriptors kept free of connections: the store's files, the relay's socket, the loop's own.
constexpr rlim_t kSpareDescriptors = 64;
constexpr std::size_t kReadChunk = std::size_t{16} * 1024;

char Lower(char c) {
    return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

std::string LowerText(std::string_view text) {
    std::string out(text);
    std::transform(out.begin(), out.end(), out.begin(), Lower);
    return out;
}

std::string_view Trim(std::string_view text) {
    while (!text.empty() && (text.front() == ' ' || text.front() == '\t')) text.remove_prefix(1);
    while (!text.empty() && (text.back() == ' ' || text.back() == '\t')) text.remove_suffix(1);
    return text;
}

const char* ReasonPhrase(int status) {
    switch (status) {
        case 200:
            return "OK";
        case 201:
            return "Created";
        case 400:
            return "Bad Request";
        case 401:
            return "Unauthorized";
        case 403:
            return "Forbidden";
        case 404:
            return "Not Found";
        case 405:
            return "Method Not Allowed";
        case 408:
            return "Request Timeout";
        case 411:
            return "Length Required";
        case 413:
            return "Payload Too Large";
        case 429:
            return "Too Many Requests";
        case 431:
            return "Request Header Fields Too Large";
        case 500:
            return "Internal Server Error";
        case 503:
            return "Service Unavailable";
        default:
            return status < 400 ? "OK" : status < 500 ? "Bad Request" : "Server Error";
    }
}

std::string Serialize(const HttpResponse& response, bool close) {
    std::string out = "HTTP/1.1 " + std::to_string(response.status) + " " + ReasonPhrase(response.status) +
                      "\r\nContent-Type: " + response.contentType +
                      "\r\nContent-Length: " + std::to_string(response.body.size()) + "\r\n";
    if (close) out += "Connection: close\r\n";
    out += "\r\n";
    out += response.body;
    return out;
}

std::string PeerAddress(const sockaddr_storage& peer) {
    char text[INET6_ADDRSTRLEN] = "?";
    if (peer.ss_family == AF_INET)
        inet_ntop(AF_INET, &reinterpret_cast<const sockaddr_in&>(peer).sin_addr, text, sizeof text);
    else if (peer.ss_family == AF_INET6)
        inet_ntop(AF_INET6, &reinterpret_cast<const sockaddr_in6&>(peer).sin6_addr, text, sizeof text);
    return text;
}

enum class Phase {
    Idle,      // between requests: nothing read yet
    Reading,   // part of a request has arrived
    Busy,      // a worker holds the request; nothing more is read
    Writing,   // the answer is going out
    Draining,  // a refusal is out; what the client still sends is read and dropped until it closes
};

struct Connection {
    int fd = -1;
    std::string address;
    Phase phase = Phase::Idle;
    Clock::time_point deadline;
    std::string in;
    std::string out;
    std::size_t sent = 0;
    bool closeAfterWrite = false;
    bool continueSent = false;
};

// A request as the head says it is, before its body has come.
struct Head {
    HttpRequest request;
    std::size_t headBytes = 0;
    std::size_t bodyBytes = 0;
    bool keepAlive = true;
    bool expectsContinue = false;
};

struct Job {
    std::uint64_t connection = 0;
    HttpRequest request;
    bool keepAlive = true;
};

struct Done {
    std::uint64_t connection = 0;
    std::string bytes;
    bool close = false;
};

}  // namespace

std::string HttpRequest::Header(std::string_view name) const {
    const std::string wanted = LowerText(name);
    for (const auto& [key, value] : headers)
        if (key == wanted) return value;
    return {};
}

struct HttpFront::Impl {
    HttpFrontOptions options;
    HttpHandler handler;
    HttpRefusal refusal;
    int listenFd = -1;
    int epollFd = -1;
    int wakeFd = -1;
    std::uint16_t port = 0;
    std::atomic<bool> stopping{false};
    std::thread loop;
    std::vector<std::thread> workers;

    // Touched by the loop thread only.
    std::unordered_map<std::uint64_t, Connection> connections;
    std::uint64_t nextId = 1;
    server::AddressCounter perAddress;
    bool listenResting = false;
    std::size_t maxConnections = 0;  // the option, or fewer when the process may not open that many files

    std::mutex mutex;
    std::condition_variable jobReady;
    std::deque<Job> jobs;
    std::deque<Done> done;
    bool workersStop = false;

    Impl(HttpFrontOptions o, HttpHandler h, HttpRefusal r)
        : options(o), handler(std::move(h)), refusal(std::move(r)), perAddress(o.maxConnectionsPerAddress) {}

    // --- the loop thread ------------------------------------------------------------------------

    void Watch(std::uint64_t id, int fd, std::uint32_t events, int op) {
        epoll_event ev{};
        ev.events = events;
        ev.data.u64 = id;
        epoll_ctl(epollFd, op, fd, &ev);
    }

    void Close(std::uint64_t id) {
        const auto it = connections.find(id);
        if (it == connections.end()) return;
        epoll_ctl(epollFd, EPOLL_CTL_DEL, it->second.fd, nullptr);
        ::close(it->second.fd);
        perAddress.Remove(it->second.address);
        connections.erase(it);
    }

    void Accept() {
        for (;;) {
            sockaddr_storage peer{};
            socklen_t length = sizeof peer;
            const int fd =
                accept4(listenFd, reinterpret_cast<sockaddr*>(&peer), &length, SOCK_NONBLOCK | SOCK_CLOEXEC);
            if (fd < 0) {
                // Out of descriptors all the same (another part of the process holds them): the
                // listener would stay readable and the loop spin, so it rests until the next sweep.
                if (errno == EMFILE || errno == ENFILE) {
                    epoll_ctl(epollFd, EPOLL_CTL_DEL, listenFd, nullptr);
                    listenResting = true;
                }
                return;
            }
            const std::string address = PeerAddress(peer);
            const bool full = connections.size() >= maxConnections;
            if (full || !perAddress.TryAdd(address)) {
                // One try at a short answer; a client that cannot take it at once gets the close alone.
                const std::string bytes = Serialize(
                    refusal(503, full ? "too many connections" : "too many connections from this address"),
                    true);
                [[maybe_unused]] const ssize_t ignored = ::send(fd, bytes.data(), bytes.size(), MSG_NOSIGNAL);
                ::close(fd);
                continue;
            }
            const int yes = 1;
            // Answers go out in one write; without this a keep-alive client waits for a delayed ACK.
            setsockopt(fd, IPPROTO_TCP, TCP_NODELAY, &yes, sizeof yes);
            const std::uint64_t id = nextId++;
            Connection& c = connections[id];
            c.fd = fd;
            c.address = address;
            c.deadline = Clock::now() + std::chrono::milliseconds(options.idleTimeoutMs);
            Watch(id, fd, EPOLLIN | EPOLLRDHUP, EPOLL_CTL_ADD);
        }
    }

    void StartWriting(std::uint64_t id, Connection& c, std::string bytes, bool close) {
        c.out = std::move(bytes);
        c.sent = 0;
        c.closeAfterWrite = close;
        c.phase = Phase::Writing;
        c.deadline = Clock::now() + std::chrono::milliseconds(options.writeTimeoutMs);
        Watch(id, c.fd, EPOLLOUT, EPOLL_CTL_MOD);
        Write(id);
    }

    void Refuse(std::uint64_t id, Connection& c, int status, std::string_view reason) {
        StartWriting(id, c, Serialize(refusal(status, reason), true), true);
    }

    // The head of the request at the start of c.in, once it is whole; status > 0 when it is refused.
    bool ParseHead(const Connection& c, Head& head, int& status, std::string& reason) const {
        const std::size_t end = c.in.find("\r\n\r\n");
        if (end == std::string::npos || end + 4 > options.maxHeaderBytes) {
            if (c.in.size() > options.maxHeaderBytes) {
                status = 431;
                reason = "request head too large";
            }
            return false;
        }
        head.headBytes = end + 4;
        const std::string_view text(c.in.data(), end);
        std::size_t lineEnd = text.find("\r\n");
        const std::string_view requestLine = text.substr(0, lineEnd);
        const std::size_t s1 = requestLine.find(' ');
        const std::size_t s2 = s1 == std::string_view::npos ? s1 : requestLine.find(' ', s1 + 1);
        if (s2 == std::string_view::npos) {
            status = 400;
            reason = "bad request line";
            return false;
        }
        head.request.method = requestLine.substr(0, s1);
        const std::string_view target = requestLine.substr(s1 + 1, s2 - s1 - 1);
        const std::string_view version = requestLine.substr(s2 + 1);
        if (version != "HTTP/1.1" && version != "HTTP/1.0") {
            status = 400;
            reason = "bad HTTP version";
            return false;
        }
        head.request.path = target.substr(0, target.find('?'));
        head.request.remoteAddress = c.address;
        while (lineEnd != std::string_view::npos) {
            const std::size_t start = lineEnd + 2;
            lineEnd = text.find("\r\n", start);
            const std::string_view line = text.substr(
                start, lineEnd == std::string_view::npos ? std::string_view::npos : lineEnd - start);
            const std::size_t colon = line.find(':');
            if (colon == std::string_view::npos || colon == 0) {
                status = 400;
                reason = "bad header line";
                return false;
            }
            head.request.headers.emplace_back(LowerText(line.substr(0, colon)),
                                              std::string(Trim(line.substr(colon + 1))));
        }
        if (!head.request.Header("transfer-encoding").empty()) {
            status = 411;
            reason = "a body needs Content-Length";
            return false;
        }
        const std::string length = head.request.Header("content-length");
        if (!length.empty()) {
            const auto [ptr, error] =
                std::from_chars(length.data(), length.data() + length.size(), head.bodyBytes);
            if (error != std::errc() || ptr != length.data() + length.size()) {
                status = 400;
                reason = "bad Content-Length";
                return false;
            }
            if (head.bodyBytes > options.maxBodyBytes) {
                status = 413;
                reason = "body too large";
                return false;
            }
        }
        const std::string connection = LowerText(head.request.Header("connection"));
        head.keepAlive = version == "HTTP/1.1" && connection != "close";
        head.expectsContinue = LowerText(head.request.Header("expect")) == "100-continue";
        return true;
    }

    // Starts the request at the front of c.in once it has come whole.
    void TryRequest(std::uint64_t id, Connection& c) {
        if (c.in.empty()) return;
        if (c.phase == Phase::Idle) {
            c.phase = Phase::Reading;
            c.deadline = Clock::now() + std::chrono::milliseconds(options.requestTimeoutMs);
        }
        Head head;
        int status = 0;
        std::string reason;
        if (!ParseHead(c, head, status, reason)) {
            if (status > 0) Refuse(id, c, status, reason);
            return;
        }
        if (c.in.size() < head.headBytes + head.bodyBytes) {
            if (head.expectsContinue && !c.continueSent) {
                static constexpr std::string_view kContinue = "HTTP/1.1 100 Continue\r\n\r\n";
                [[maybe_unused]] const ssize_t ignored =
                    ::send(c.fd, kContinue.data(), kContinue.size(), MSG_NOSIGNAL);
                c.continueSent = true;
            }
            return;
        }
        head.request.body = c.in.substr(head.headBytes, head.bodyBytes);
        c.in.erase(0, head.headBytes + head.bodyBytes);
        c.phase = Phase::Busy;
        c.continueSent = false;
        // Nothing more is read until the answer is out: a pipelining client waits its turn.
        Watch(id, c.fd, EPOLLRDHUP, EPOLL_CTL_MOD);
        {
            std::lock_guard lock(mutex);
            jobs.push_back(Job{id, std::move(head.request), head.keepAlive});
        }
        jobReady.notify_one();
    }

    void Read(std::uint64_t id) {
        Connection& c = connections.at(id);
        const std::size_t cap = options.maxHeaderBytes + options.maxBodyBytes;
        char chunk[kReadChunk];
        for (;;) {
            const ssize_t n = ::recv(c.fd, chunk, sizeof chunk, 0);
            if (n > 0 && c.phase == Phase::Draining) continue;
            if (n > 0) {
                c.in.append(chunk, static_cast<std::size_t>(n));
                // More than one whole request can hold is refused below; no need to keep reading.
                if (c.in.size() > cap) break;
                continue;
            }
            if (n == 0 || (errno != EAGAIN && errno != EWOULDBLOCK && errno != EINTR)) {
                Close(id);
                return;
            }
            if (errno != EINTR) break;
        }
        if (c.phase != Phase::Draining) TryRequest(id, c);
    }

    void Write(std::uint64_t id) {
        Connection& c = connections.at(id);
        while (c.sent < c.out.size()) {
            const ssize_t n = ::send(c.fd, c.out.data() + c.sent, c.out.size() - c.sent, MSG_NOSIGNAL);
            if (n > 0) {
                c.sent += static_cast<std::size_t>(n);
                continue;
            }
            if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) return;
            if (n < 0 && errno == EINTR) continue;
            Close(id);
            return;
        }
        if (c.closeAfterWrite) {
            ::shutdown(c.fd, SHUT_WR);
            c.phase = Phase::Draining;
            c.deadline = Clock::now() + std::chrono::milliseconds(kDrainMs);
            Watch(id, c.fd, EPOLLIN | EPOLLRDHUP, EPOLL_CTL_MOD);
            return;
        }
        c.out.clear();
        c.phase = Phase::Idle;
        c.deadline = Clock::now() + std::chrono::milliseconds(options.idleTimeoutMs);
        Watch(id, c.fd, EPOLLIN | EPOLLRDHUP, EPOLL_CTL_MOD);
        TryRequest(id, c);
    }

    void TakeAnswers() {
        std::uint64_t count = 0;
        [[maybe_unused]] const ssize_t ignored = ::read(wakeFd, &count, sizeof count);
        std::deque<Done> ready;
        {
            std::lock_guard lock(mutex);
            ready.swap(done);
        }
        for (Done& d : ready) {
            const auto it = connections.find(d.connection);
            // The client may have gone while its request ran.
            if (it == connections.end() || it->second.phase != Phase::Busy) continue;
            StartWriting(d.connection, it->second, std::move(d.bytes), d.close);
        }
    }

    void SweepDeadlines() {
        const auto now = Clock::now();
        std::vector<std::uint64_t> late;
        for (const auto& [id, c] : connections)
            if (c.phase != Phase::Busy && now > c.deadline) late.push_back(id);
        for (std::uint64_t id : late) Close(id);
    }

    void RunLoop() {
        constexpr std::uint64_t kListenId = 0;
        constexpr std::uint64_t kWakeId = ~std::uint64_t{0};
        Watch(kListenId, listenFd, EPOLLIN, EPOLL_CTL_ADD);
        Watch(kWakeId, wakeFd, EPOLLIN, EPOLL_CTL_ADD);
        std::vector<epoll_event> events(256);
        auto lastSweep = Clock::now();
        while (!stopping) {
            const int n = epoll_wait(epollFd, events.data(), static_cast<int>(events.size()), kSweepMs);
            for (int i = 0; i < n; ++i) {
                const std::uint64_t id = events[i].data.u64;
                const std::uint32_t what = events[i].events;
                if (id == kListenId) {
                    Accept();
                    continue;
                }
                if (id == kWakeId) {
                    TakeAnswers();
                    continue;
                }
                const auto it = connections.find(id);
                if (it == connections.end()) continue;
                // An error or hang-up closes before any I/O; a half-close only when no I/O is due.
                if (what & (EPOLLERR | EPOLLHUP)) {  // NOLINT(bugprone-branch-clone)
                    Close(id);
                } else if (what & EPOLLOUT) {
                    Write(id);
                } else if (what & EPOLLIN) {
                    Read(id);
                } else if (what & EPOLLRDHUP) {
                    // The client hung up while its request runs or before it sent one: nobody to answer.
                    Close(id);
                }
            }
            const auto now = Clock::now();
            if (now - lastSweep >= std::chrono::milliseconds(kSweepMs)) {
                lastSweep = now;
                SweepDeadlines();
                if (listenResting) {
                    listenResting = false;
                    Watch(kListenId, listenFd, EPOLLIN, EPOLL_CTL_ADD);
                }
            }
        }
    }

    // --- the workers ----------------------------------------------------------------------------

    void RunWorker() {
        for (;;) {
            Job job;
            {
                std::unique_lock lock(mutex);
                jobReady.wait(lock, [&] { return workersStop || !jobs.empty(); });
                if (jobs.empty()) return;
                job = std::move(jobs.front());
                jobs.pop_front();
            }
            HttpResponse response;
            try {
                response = handler(job.request);
            } catch (const std::exception&) {
                response = refusal(500, "internal error");
            }
            {
                std::lock_guard lock(mutex);
                done.push_back(Done{job.connection, Serialize(response, !job.keepAlive), !job.keepAlive});
            }
            const std::uint64_t one = 1;
            [[maybe_unused]] const ssize_t ignored = ::write(wakeFd, &one, sizeof one);
        }
    }

    void CloseDescriptors() {
        for (auto& [id, c] : connections) ::close(c.fd);
        connections.clear();
        for (int* fd : {&listenFd, &epollFd, &wakeFd}) {
            if (*fd >= 0) ::close(*fd);
            *fd = -1;
        }
    }
};

HttpFront::HttpFront(HttpFrontOptions options, HttpHandler handler, HttpRefusal refusal)
    : impl_(std::make_unique<Impl>(options, std::move(handler), std::move(refusal))) {}

HttpFront::~HttpFront() {
    Stop();
}

bool HttpFront::Start(const std::string& host, std::uint16_t port, std::string* error) {
    Impl& s = *impl_;
    auto fail = [&](const std::string& why) {
        if (error) *error = why;
        s.CloseDescriptors();
        return false;
    };
    if (s.loop.joinable()) return fail("already serving on port " + std::to_string(s.port));
    const std::string where = host + ":" + std::to_string(port);
    addrinfo hints{};
    hints.ai_family = AF_UNSPEC;
    hints.ai_socktype = SOCK_STREAM;
    hints.ai_flags = AI_PASSIVE;
    addrinfo* found = nullptr;
    if (getaddrinfo(host.c_str(), std::to_string(port).c_str(), &hints, &found) != 0 || !found)
        return fail("cannot resolve the host '" + host + "'");
    s.listenFd = ::socket(found->ai_family, found->ai_socktype | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
    const int yes = 1;
    // Only SO_REUSEADDR, so a restart does not wait for old connections to time out; SO_REUSEPORT
    // would let a second server share the port silently.
    if (s.listenFd >= 0) setsockopt(s.listenFd, SOL_SOCKET, SO_REUSEADDR, &yes, sizeof yes);
    const bool bound = s.listenFd >= 0 && ::bind(s.listenFd, found->ai_addr, found->ai_addrlen) == 0 &&
                       ::listen(s.listenFd, kListenBacklog) == 0;
    freeaddrinfo(found);
    if (!bound) return fail("cannot listen on " + where + " (in use or not allowed)");
    sockaddr_storage local{};
    socklen_t length = sizeof local;
    getsockname(s.listenFd, reinterpret_cast<sockaddr*>(&local), &length);
    s.port = ntohs(local.ss_family == AF_INET6 ? reinterpret_cast<sockaddr_in6&>(local).sin6_port
                                               : reinterpret_cast<sockaddr_in&>(local).sin_port);
    s.epollFd = epoll_create1(EPOLL_CLOEXEC);
    s.wakeFd = eventfd(0, EFD_NONBLOCK | EFD_CLOEXEC);
    if (s.epollFd < 0 || s.wakeFd < 0)
        return fail("cannot make the event loop: " + std::string(strerror(errno)));
    // Past the descriptor limit accept fails and the listener stays readable: the loop would spin.
    // Connections beyond the limit are refused instead.
    s.maxConnections = static_cast<std::size_t>(std::max(1, s.options.maxConnections));
    rlimit files{};
    if (getrlimit(RLIMIT_NOFILE, &files) == 0 && files.rlim_cur != RLIM_INFINITY)
        s.maxConnections = std::min<std::size_t>(s.maxConnections, files.rlim_cur > 2 * kSpareDescriptors
                                                                       ? files.rlim_cur - kSpareDescriptors
                                                                       : 1);
    s.stopping = false;
    s.workersStop = false;
    for (int i = 0; i < std::max(1, s.options.workerThreads); ++i)
        s.workers.emplace_back([&s] { s.RunWorker(); });
    s.loop = std::thread([&s] { s.RunLoop(); });
    return true;
}

std::uint16_t HttpFront::Port() const {
    return impl_->port;
}

void HttpFront::Stop() {
    Impl& s = *impl_;
    if (!s.loop.joinable()) return;
    s.stopping = true;
    s.loop.join();
    {
        std::lock_guard lock(s.mutex);
        s.workersStop = true;
    }
    s.jobReady.notify_all();
    for (auto& worker : s.workers) worker.join();
    s.workers.clear();
    s.jobs.clear();
    s.done.clear();
    s.CloseDescriptors();
}

}  // namespace ew::http
