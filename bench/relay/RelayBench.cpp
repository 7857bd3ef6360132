// Load on the relay: a relay process of its own, and in this process ROOMS rooms of two clients
// (one ENet host with a peer per client), every client streaming RATE messages a second from its
// own object to the other. Reports the relayed messages per second, the relay's CPU use and so
// its messages per second per core, delivery, and the latency from send to receipt on loopback.
//
//   relay_bench [--rooms 1000] [--rate 20] [--seconds 10] [--warmup 2] [--relay-cpu N]
//   EMBERWALK_RELAY_TICK_MS=0 relay_bench    # the relay pumping as datagrams arrive, for comparison
//   taskset -c 0,1 relay_bench        # a two-core figure (relay and clients share the cores)
//   taskset -c 4 relay_bench --relay-cpu 5   # the clients on core 4, the relay alone on core 5
#include <enet/enet.h>
#include <poll.h>
#include <sched.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <memory>
#include <span>
#include <string>
#include <thread>
#include <vector>

#include "platform/net/wire/WireProtocol.h"
#include "relay/RelayServer.h"

namespace {

using Clock = std::chrono::steady_clock;
namespace wire = ew::wire;

// The clients keep the client library's default time-out (NetClientOptions::timeoutMs), so they
// ping the relay as the game does.
constexpr int kClientTimeoutMs = 10000;

struct RelayReport {
    std::uint64_t messagesIn = 0;
    std::uint64_t messagesOut = 0;
    std::uint64_t datagramsIn = 0;
    std::uint64_t datagramsOut = 0;
    double userSeconds = 0;
    double systemSeconds = 0;

    static RelayReport Now(const ew::relay::RelayStats& s) {
        rusage u{};
        getrusage(RUSAGE_SELF, &u);
        auto seconds = [](const timeval& t) {
            return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_usec) / 1e6;
        };
        return {s.messagesIn,   s.messagesOut,       s.datagramsIn,
                s.datagramsOut, seconds(u.ru_utime), seconds(u.ru_stime)};
    }
    RelayReport operator-(const RelayReport& o) const {
        return {messagesIn - o.messagesIn,     messagesOut - o.messagesOut, datagramsIn - o.datagramsIn,
                datagramsOut - o.datagramsOut, userSeconds - o.userSeconds, systemSeconds - o.systemSeconds};
    }
    double CpuSeconds() const { return userSeconds + systemSeconds; }
};

// The relay process: serves until told to start measuring, measures until told to stop, reports.
[[noreturn]] void RunRelay(ew::relay::RelayServer& relay, int commands, int results) {
    RelayReport start{}, report{};
    char command = 0;
    for (;;) {
        // As the server program drives it: up to 10 ms a call, less when traffic comes.
        relay.Service(10);
        pollfd p{commands, POLLIN, 0};
        if (poll(&p, 1, 0) <= 0 || read(commands, &command, 1) != 1) continue;
        if (command == 'm') {
            start = RelayReport::Now(relay.Stats());
        } else {
            report = RelayReport::Now(relay.Stats()) - start;
            if (write(results, &report, sizeof report) != static_cast<ssize_t>(sizeof report)) std::_Exit(1);
            relay.Stop();
            std::_Exit(0);
        }
    }
}

struct Client {
    ENetPeer* peer = nullptr;
    bool welcomed = false;
    bool inRoom = false;
    std::int32_t actor = 0;
    std::int32_t view = 0;
    double nextSend = 0;  // seconds since the run's start
};

class Load {
public:
    Load(std::uint16_t port, int clients) : clients_(static_cast<std::size_t>(clients)) {
        host_ = enet_host_create(nullptr, static_cast<std::size_t>(clients), wire::kChannelCount, 0, 0);
        ENetAddress address{};
        enet_address_set_host(&address, "127.0.0.1");
        address.port = port;
        for (std::size_t i = 0; i < clients_.size(); ++i) {
            ENetPeer* peer = enet_host_connect(host_, &address, wire::kChannelCount, i);
            const auto timeout = static_cast<enet_uint32>(kClientTimeoutMs);
            enet_peer_timeout(peer, 0, timeout, timeout);
            enet_peer_ping_interval(peer, wire::PingIntervalMs(kClientTimeoutMs));
            peer->data = &clients_[i];
            clients_[i].peer = peer;
        }
    }
    ~Load() { enet_host_destroy(host_); }

    double Now() const { return std::chrono::duration<double>(Clock::now() - start_).count(); }

    void Send(Client& c, const wire::ClientMessage& m) {
        const wire::Bytes b = wire::Encode(m);
        const auto channel = wire::ChannelOf(m);
        ENetPacket* p = enet_packet_create(b.data(), b.size(), channel == 0 ? ENET_PACKET_FLAG_RELIABLE : 0);
        if (enet_peer_send(c.peer, channel, p) != 0) enet_packet_destroy(p);
    }

    // Services the host; streams are timed on receipt for the latency figures.
    void Pump(int timeoutMs) {
        ENetEvent ev;
        int got = enet_host_service(host_, &ev, static_cast<enet_uint32>(timeoutMs));
        while (got > 0) {
            auto* c = static_cast<Client*>(ev.peer->data);
            if (ev.type == ENET_EVENT_TYPE_CONNECT) Send(*c, wire::Hello{wire::kProtocolVersion, "bench"});
            if (ev.type == ENET_EVENT_TYPE_DISCONNECT) ++lost_;
            if (ev.type == ENET_EVENT_TYPE_RECEIVE) {
                const auto m = wire::DecodeRelayMessage(std::span(ev.packet->data, ev.packet->dataLength));
                enet_packet_destroy(ev.packet);
                if (m) OnMessage(*c, *m);
            }
            got = enet_host_service(host_, &ev, 0);
        }
    }

    void OnMessage(Client& c, const wire::RelayMessage& m) {
        if (std::holds_alternative<wire::Welcome>(m)) c.welcomed = true;
        if (const auto* j = std::get_if<wire::Joined>(&m)) {
            c.inRoom = true;
            c.actor = j->actor;
            c.view = j->actor * wire::kViewsPerActor + 1;
            Send(c, wire::InstantiateRequest{{c.view, 0, 0, "Walker", {}, {0, 0, 0, 1}, 0, {}}, false});
        }
        if (const auto* s = std::get_if<wire::StreamData>(&m); s && measuring_ && s->fields.size() == 2) {
            const double sentAt = std::get<double>(s->fields[1]);
            if (sentAt < measureFrom_) return;
            latencies_.push_back(Now() - sentAt);
            ++received_;
        }
    }

    bool Until(const std::function<bool()>& done, double seconds) {
        const double end = Now() + seconds;
        while (Now() < end) {
            Pump(1);
            if (done()) return true;
        }
        return false;
    }

    // Phase 1: everybody connected and introduced; 2: the first of each pair creates a room;
    // 3: the second joins one at random (only rooms with a free place are left).
    bool Enter() {
        auto all = [&](auto pred) { return std::all_of(clients_.begin(), clients_.end(), pred); };
        if (!Until([&] { return all([](const Client& c) { return c.welcomed; }); }, 30)) return false;
        for (std::size_t i = 0; i < clients_.size(); i += 2) Send(clients_[i], wire::CreateRoom{2, true});
        auto creatorsIn = [&] {
            for (std::size_t i = 0; i < clients_.size(); i += 2)
                if (!clients_[i].inRoom) return false;
            return true;
        };
        if (!Until(creatorsIn, 30)) return false;
        for (std::size_t i = 1; i < clients_.size(); i += 2) Send(clients_[i], wire::JoinRandom{});
        return Until([&] { return all([](const Client& c) { return c.inRoom; }); }, 30);
    }

    // Streams for warmup + seconds; only the last `seconds` count.
    void Stream(double rate, double warmup, double seconds, const std::function<void()>& startMeasuring) {
        const double interval = 1.0 / rate;
        const double t0 = Now();
        for (std::size_t i = 0; i < clients_.size(); ++i)
            clients_[i].nextSend =
                t0 + interval * static_cast<double>(i) / static_cast<double>(clients_.size());
        measureFrom_ = t0 + warmup;
        const double end = measureFrom_ + seconds;
        std::int32_t seq = 0;
        while (Now() < end) {
            if (!measuring_ && Now() >= measureFrom_) {
                measuring_ = true;
                startMeasuring();
            }
            const double now = Now();
            for (Client& c : clients_) {
                if (c.nextSend > now) continue;
                c.nextSend += interval;
                const double sentAt = Now();
                Send(c, wire::StreamSend{c.view, {++seq, sentAt}});
                // The receiving side counts by the same stamp.
                if (sentAt >= measureFrom_) ++sent_;
            }
            enet_host_flush(host_);
            Pump(0);
            std::this_thread::sleep_for(std::chrono::microseconds(200));
        }
        // Let the last ones arrive.
        Until([] { return false; }, 0.2);
    }

    std::vector<double>& latencies() { return latencies_; }
    std::uint64_t sent() const { return sent_; }
    std::uint64_t received() const { return received_; }
    int lost() const { return lost_; }

private:
    ENetHost* host_ = nullptr;
    std::vector<Client> clients_;
    Clock::time_point start_ = Clock::now();
    bool measuring_ = false;
    double measureFrom_ = 0;
    std::vector<double> latencies_;
    std::uint64_t sent_ = 0, received_ = 0;
    int lost_ = 0;
};

double Percentile(std::vector<double>& v, double p) {
    if (v.empty()) return 0;
    const auto k = static_cast<std::size_t>(p * static_cast<double>(v.size() - 1));
    std::nth_element(v.begin(), v.begin() + static_cast<std::ptrdiff_t>(k), v.end());
    return v[k];
}

}  // namespace

int main(int argc, char** argv) {
    int rooms = 1000;
    double rate = 20, seconds = 10, warmup = 2;
    int relayCpu = -1;
    for (int i = 1; i + 1 < argc; i += 2) {
        const std::string arg = argv[i];
        if (arg == "--rooms")
            rooms = std::atoi(argv[i + 1]);
        else if (arg == "--rate")
            rate = std::atof(argv[i + 1]);
        else if (arg == "--seconds")
            seconds = std::atof(argv[i + 1]);
        else if (arg == "--warmup")
            warmup = std::atof(argv[i + 1]);
        else if (arg == "--relay-cpu")
            relayCpu = std::atoi(argv[i + 1]);
    }
    enet_initialize();
    ew::relay::RelayOptions options;
    options.maxRooms = std::max(rooms, 1);
    options.maxClients = std::min(4095, rooms * 2 + 16);
    // Every client comes from this one process, so no per-address cap and no reserve.
    options.maxClientsPerAddress = 0;
    options.reservedClients = 0;
    if (const char* tick = std::getenv("EMBERWALK_RELAY_TICK_MS")) options.serviceTickMs = std::atoi(tick);
    options.log = [](const std::string& line) { std::fprintf(stderr, "%s\n", line.c_str()); };
    auto relay = std::make_unique<ew::relay::RelayServer>(options);
    std::string error;
    if (!relay->Start(&error)) {
        std::fprintf(stderr, "relay_bench: %s\n", error.c_str());
        return 1;
    }
    const std::uint16_t port = relay->Port();
    int commands[2], results[2];
    if (pipe(commands) != 0 || pipe(results) != 0) return 1;
    const pid_t child = fork();
    if (child == 0) {
        if (relayCpu >= 0) {
            cpu_set_t set;
            CPU_ZERO(&set);
            CPU_SET(relayCpu, &set);
            if (sched_setaffinity(0, sizeof set, &set) != 0) std::perror("relay_bench: --relay-cpu");
        }
        RunRelay(*relay, commands[0], results[1]);
    }
    static_cast<void>(relay.release());  // the child owns the relay; this copy of its socket just stays open

    Load load(port, rooms * 2);
    if (!load.Enter()) {
        std::fprintf(stderr, "relay_bench: the clients did not all get into their rooms\n");
        kill(child, SIGKILL);
        return 1;
    }
    load.Stream(rate, warmup, seconds, [&] {
        if (write(commands[1], "m", 1) != 1) std::_Exit(1);
    });
    RelayReport report;
    if (write(commands[1], "s", 1) != 1 ||
        read(results[0], &report, sizeof report) != static_cast<ssize_t>(sizeof report)) {
        std::fprintf(stderr, "relay_bench: no report from the relay process\n");
        return 1;
    }
    waitpid(child, nullptr, 0);

    auto& lat = load.latencies();
    const double inPerSecond = static_cast<double>(report.messagesIn) / seconds;
    std::printf("rooms %d, clients %d, %.0f streams/s each, %.0f s measured\n", rooms, rooms * 2, rate,
                seconds);
    const double cpu = report.CpuSeconds();
    std::printf("relay: %.0f messages/s in, %.0f out; %.0f datagrams/s in, %.0f out\n", inPerSecond,
                static_cast<double>(report.messagesOut) / seconds,
                static_cast<double>(report.datagramsIn) / seconds,
                static_cast<double>(report.datagramsOut) / seconds);
    std::printf("relay cpu %.3f cores (user %.3f, system %.3f); %.0f relayed messages/s per core\n",
                cpu / seconds, report.userSeconds / seconds, report.systemSeconds / seconds,
                cpu > 0 ? static_cast<double>(report.messagesIn) / cpu : 0.0);
    std::printf(
        "delivered %.2f%% of %llu streams; latency p50 %.2f ms, p99 %.2f ms; clients dropped %d\n",
        load.sent() ? 100.0 * static_cast<double>(load.received()) / static_cast<double>(load.sent()) : 0.0,
        static_cast<unsigned long long>(load.sent()), Percentile(lat, 0.5) * 1e3, Percentile(lat, 0.99) * 1e3,
        load.lost());
    return 0;
}
