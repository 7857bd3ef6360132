#include "http/HttpFront.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <netdb.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <sys/epoll.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <charconv>
#include <chrono>
#include <cstring>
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
    constexpr std::size_t kHeadBytes = 128;  // the status line and headers but the content type
    std::string out;
    out.reserve(kHeadBytes + response.contentType.size() + response.body.size());
    out += "HTTP/1.1 ";
    out += std::to_string(response.status);
    out += ' ';
    out += ReasonPhrase(response.status);
    out += "\r\nContent-Type: ";
    out += response.contentType;
    out += "\r\nContent-Length: ";
    out += std::to_string(response.body.size());
    out += close ? "\r\nConnection: close\r\n\r\n" : "\r\n\r\n";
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
    Writing,   // the answer is going out
    Draining,  // a refusal is out; what the client still sends is read and dropped until it closes
};

struct Connection {
    int fd = -1;
    std::string address;
    Phase phase = Phase::Idle;
    // A thread works on the connection (or the sweep looks at it): its event came and it is not
    // armed again yet. Nothing but the holder reads the fields below. Let go only after the
    // connection is armed again, so nobody closes it (and lets another connection take its
    // descriptor) before that; the next event's thread may meanwhile wait a moment to take it.
    std::atomic<bool> held{false};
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

constexpr std::uint64_t kListenId = 0;

}  // namespace

std::string HttpRequest::Header(std::string_view name) const {
    for (const auto& [key, value] : headers)
        if (key.size() == name.size() &&
            std::equal(key.begin(), key.end(), name.begin(), [](char a, char b) { return a == Lower(b); }))
            return value;
    return {};
}

struct HttpFront::Impl {
    HttpFrontOptions options;
    HttpHandler handler;
    HttpRefusal refusal;
    int listenFd = -1;
    int epollFd = -1;
    std::uint16_t port = 0;
    std::atomic<bool> stopping{false};
    std::vector<std::thread> threads;
    std::atomic<Clock::rep> nextSweep{0};

    // The table of connections. The map's nodes stay where they are while others come and go.
    std::mutex table;
    std::unordered_map<std::uint64_t, Connection> connections;
    std::uint64_t nextId = kListenId + 1;
    server::AddressCounter perAddress;
    bool listenResting = false;
    std::size_t maxConnections = 0;  // the option, or fewer when the process may not open that many files

    Impl(HttpFrontOptions o, HttpHandler h, HttpRefusal r)
        : options(o), handler(std::move(h)), refusal(std::move(r)), perAddress(o.maxConnectionsPerAddress) {}

    void Watch(std::uint64_t id, int fd, std::uint32_t events, int op) const {
        epoll_event ev{};
        ev.events = events | EPOLLONESHOT;
        ev.data.u64 = id;
        epoll_ctl(epollFd, op, fd, &ev);
    }

    // With the table locked.
    void CloseLocked(std::unordered_map<std::uint64_t, Connection>::iterator it) {
        epoll_ctl(epollFd, EPOLL_CTL_DEL, it->second.fd, nullptr);
        ::close(it->second.fd);
        perAddress.Remove(it->second.address);
        connections.erase(it);
    }

    void Close(std::uint64_t id) {
        std::lock_guard lock(table);
        const auto it = connections.find(id);
        if (it != connections.end()) CloseLocked(it);
    }

    // The connection of an event, held by the calling thread; nullptr when it has been closed since.
    Connection* Hold(std::uint64_t id) {
        std::lock_guard lock(table);
        const auto it = connections.find(id);
        if (it == connections.end()) return nullptr;
        // The thread of its last event armed it and is about to let go.
        while (it->second.held.exchange(true, std::memory_order_acquire)) std::this_thread::yield();
        return &it->second;
    }

    // Arms the connection for its next event, then lets it go.
    void Release(std::uint64_t id, Connection& c) {
        Watch(id, c.fd, c.phase == Phase::Writing ? EPOLLOUT : EPOLLIN | EPOLLRDHUP, EPOLL_CTL_MOD);
        c.held.store(false, std::memory_order_release);
    }

    void Accept() {
        for (;;) {
            sockaddr_storage peer{};
            socklen_t length = sizeof peer;
            const int fd =
                accept4(listenFd, reinterpret_cast<sockaddr*>(&peer), &length, SOCK_NONBLOCK | SOCK_CLOEXEC);
            if (fd < 0) {
                std::lock_guard lock(table);
                // Out of descriptors all the same (another part of the process holds them): the
                // listener would stay readable and the threads spin, so it rests until the next sweep.
                if (errno == EMFILE || errno == ENFILE)
                    listenResting = true;
                else
                    Watch(kListenId, listenFd, EPOLLIN, EPOLL_CTL_MOD);
                return;
            }
            const std::string address = PeerAddress(peer);
            const int yes = 1;
            // Answers go out in one write; without this a keep-alive client waits for a delayed ACK.
            setsockopt(fd, IPPROTO_TCP, TCP_NODELAY, &yes, sizeof yes);
            bool full = false;
            bool taken = false;
            {
                std::lock_guard lock(table);
                full = connections.size() >= maxConnections;
                taken = !full && perAddress.TryAdd(address);
                if (taken) {
                    const std::uint64_t id = nextId++;
                    Connection& c = connections[id];
                    c.fd = fd;
                    c.address = address;
                    c.deadline = Clock::now() + std::chrono::milliseconds(options.idleTimeoutMs);
                    Watch(id, fd, EPOLLIN | EPOLLRDHUP, EPOLL_CTL_ADD);
                }
            }
            if (!taken) {
                // One try at a short answer; a client that cannot take it at once gets the close alone.
                const std::string bytes = Serialize(
                    refusal(503, full ? "too many connections" : "too many connections from this address"),
                    true);
                [[maybe_unused]] const ssize_t ignored = ::send(fd, bytes.data(), bytes.size(), MSG_NOSIGNAL);
                ::close(fd);
            }
        }
    }

    void StartWriting(Connection& c, std::string bytes, bool close) {
        c.out = std::move(bytes);
        c.sent = 0;
        c.closeAfterWrite = close;
        c.phase = Phase::Writing;
        c.deadline = Clock::now() + std::chrono::milliseconds(options.writeTimeoutMs);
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

    // Sends what is left of the answer; false when the connection is gone.
    bool Write(std::uint64_t id, Connection& c) {
        while (c.sent < c.out.size()) {
            const ssize_t n = ::send(c.fd, c.out.data() + c.sent, c.out.size() - c.sent, MSG_NOSIGNAL);
            if (n > 0) {
                c.sent += static_cast<std::size_t>(n);
                continue;
            }
            if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) return true;
            if (n < 0 && errno == EINTR) continue;
            Close(id);
            return false;
        }
        if (c.closeAfterWrite) {
            ::shutdown(c.fd, SHUT_WR);
            c.phase = Phase::Draining;
            c.deadline = Clock::now() + std::chrono::milliseconds(kDrainMs);
            return true;
        }
        c.out.clear();
        c.phase = Phase::Idle;
        c.deadline = Clock::now() + std::chrono::milliseconds(options.idleTimeoutMs);
        return true;
    }

    // Runs the requests at the front of c.in while they have come whole and their answers went out
    // at once (a pipelining client is answered in order); false when the connection is gone.
    bool Serve(std::uint64_t id, Connection& c) {
        while (!c.in.empty() && c.phase != Phase::Writing && c.phase != Phase::Draining) {
            if (c.phase == Phase::Idle) {
                c.phase = Phase::Reading;
                c.deadline = Clock::now() + std::chrono::milliseconds(options.requestTimeoutMs);
            }
            Head head;
            int status = 0;
            std::string reason;
            if (!ParseHead(c, head, status, reason)) {
                if (status == 0) return true;
                StartWriting(c, Serialize(refusal(status, reason), true), true);
                return Write(id, c);
            }
            if (c.in.size() < head.headBytes + head.bodyBytes) {
                if (head.expectsContinue && !c.continueSent) {
                    static constexpr std::string_view kContinue = "HTTP/1.1 100 Continue\r\n\r\n";
                    [[maybe_unused]] const ssize_t ignored =
                        ::send(c.fd, kContinue.data(), kContinue.size(), MSG_NOSIGNAL);
                    c.continueSent = true;
                }
                return true;
            }
            head.request.body = c.in.substr(head.headBytes, head.bodyBytes);
            c.in.erase(0, head.headBytes + head.bodyBytes);
            c.continueSent = false;
            HttpResponse response;
            try {
                response = handler(head.request);
            } catch (const std::exception&) {
                response = refusal(500, "internal error");
            }
            StartWriting(c, Serialize(response, !head.keepAlive), !head.keepAlive);
            if (!Write(id, c)) return false;
            if (stopping) return true;
        }
        return true;
    }

    // Reads what has come; false when the connection is gone.
    bool Read(std::uint64_t id, Connection& c) {
        const std::size_t cap = options.maxHeaderBytes + options.maxBodyBytes;
        char chunk[kReadChunk];
        for (;;) {
            const ssize_t n = ::recv(c.fd, chunk, sizeof chunk, 0);
            if (n > 0 && c.phase == Phase::Draining) continue;
            if (n > 0) {
                c.in.append(chunk, static_cast<std::size_t>(n));
                // More than one whole request can hold is refused by Serve; no need to keep reading.
                if (c.in.size() > cap) break;
                continue;
            }
            if (n == 0 || (errno != EAGAIN && errno != EWOULDBLOCK && errno != EINTR)) {
                Close(id);
                return false;
            }
            if (errno != EINTR) break;
        }
        return true;
    }

    // One event of a connection, on the thread that took it.
    void OnEvent(std::uint64_t id, std::uint32_t what) {
        Connection* held = Hold(id);
        if (!held) return;
        Connection& c = *held;
        bool open = true;
        // An error or hang-up closes before any I/O; a half-close only when no I/O is due.
        if (what & (EPOLLERR | EPOLLHUP)) {  // NOLINT(bugprone-branch-clone)
            Close(id);
            open = false;
        } else if (what & EPOLLOUT) {
            open = Write(id, c) && Serve(id, c);
        } else if (what & EPOLLIN) {
            open = Read(id, c) && (c.phase == Phase::Draining || Serve(id, c));
        } else if (what & EPOLLRDHUP) {
            // The client hung up before it sent a request: nobody to answer.
            Close(id);
            open = false;
        }
        if (open) Release(id, c);
    }

    void SweepDeadlines() {
        const auto now = Clock::now();
        std::lock_guard lock(table);
        for (auto it = connections.begin(); it != connections.end();) {
            const auto next = std::next(it);
            Connection& c = it->second;
            if (!c.held.exchange(true, std::memory_order_acquire)) {
                if (now > c.deadline)
                    CloseLocked(it);
                else
                    c.held.store(false, std::memory_order_release);
            }
            it = next;
        }
        if (listenResting) {
            listenResting = false;
            Watch(kListenId, listenFd, EPOLLIN, EPOLL_CTL_MOD);
        }
    }

    // One serving thread. It takes one event at a time: the others wait for the rest meanwhile, so
    // a long request holds up only its own connection.
    void RunThread() {
        while (!stopping) {
            epoll_event event{};
            const int n = epoll_wait(epollFd, &event, 1, kSweepMs);
            if (n == 1 && event.data.u64 == kListenId)
                Accept();
            else if (n == 1)
                OnEvent(event.data.u64, event.events);
            // The first thread to see the sweep due does it.
            const Clock::rep now = Clock::now().time_since_epoch().count();
            Clock::rep due = nextSweep.load(std::memory_order_relaxed);
            if (now >= due &&
                nextSweep.compare_exchange_strong(
                    due, now + std::chrono::duration_cast<Clock::duration>(std::chrono::milliseconds(kSweepMs))
                                   .count()))
                SweepDeadlines();
        }
    }

    void CloseDescriptors() {
        for (auto& [id, c] : connections) ::close(c.fd);
        connections.clear();
        for (int* fd : {&listenFd, &epollFd}) {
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
    if (!s.threads.empty()) return fail("already serving on port " + std::to_string(s.port));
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
    if (s.epollFd < 0)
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
    s.listenResting = false;
    s.Watch(kListenId, s.listenFd, EPOLLIN, EPOLL_CTL_ADD);
    for (int i = 0; i < std::max(1, s.options.threads); ++i) s.threads.emplace_back([&s] { s.RunThread(); });
    return true;
}

std::uint16_t HttpFront::Port() const {
    return impl_->port;
}

void HttpFront::Stop() {
    Impl& s = *impl_;
    if (s.threads.empty()) return;
    s.stopping = true;
    for (auto& thread : s.threads) thread.join();
    s.threads.clear();
    s.CloseDescriptors();
}

}  // namespace ew::http
