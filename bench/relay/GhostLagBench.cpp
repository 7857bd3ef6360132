// How far a remote walker's copy trails its owner over loopback, with and without interpolation,
// and what one walker's stream costs the relay. A relay on its own thread and two clients of the
// client library in this process, each a World at 60 frames a second of real time; the owner's
// walker (the character prefab's networked parts: NetworkView, NetTransformView, NetAnimatorView
// with the walker controller's bools and triggers) walks a straight line at SPEED units a second
// of the real clock. Every frame of the other client compares its copy with the owner's walker:
//
//   lag    how long ago the owner stood where the copy stands now (ms)
//   error  how far the copy is from where the owner is now (units)
//   step   how far the copy moved in that frame, and the share of frames it stood still
//
// and the relay's messages and datagrams in and out over the run, per second, with the bytes of
// the stream messages as the client library encodes them.
//
//   ghost_lag_bench [--seconds 10] [--speed 7] [--rate 10]
#include <algorithm>
#include <atomic>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "characters/WalkerController.h"
#include "platform/anim/AnimRegistration.h"
#include "platform/anim/Animator.h"
#include "platform/anim/AnimatorSystem.h"
#include "platform/core/ComponentRegistry.h"
#include "platform/core/GameObject.h"
#include "platform/core/World.h"
#include "platform/net/NetAnimatorView.h"
#include "platform/net/NetClient.h"
#include "platform/net/NetRegistration.h"
#include "platform/net/NetStream.h"
#include "platform/net/NetTransformView.h"
#include "platform/net/NetworkView.h"
#include "relay/RelayServer.h"

namespace {

using Clock = std::chrono::steady_clock;
using namespace ew;

struct Options {
    double seconds = 10;
    double speed = 7;
    double rate = 10;
};

Options Parse(int argc, char** argv) {
    Options o;
    for (int i = 1; i + 1 < argc; i += 2) {
        const std::string flag = argv[i];
        const double value = std::atof(argv[i + 1]);
        if (flag == "--seconds") o.seconds = value;
        if (flag == "--speed") o.speed = value;
        if (flag == "--rate") o.rate = value;
    }
    return o;
}

// Counts the updates that reach a copy; it adds nothing to the stream.
class UpdateCounter : public Component, public NetStreamHook {
public:
    long received = 0;
    void SerializeView(NetStream& stream) override {
        if (stream.IsReading()) ++received;
    }
};

// The walker prefab's networked parts on an object of its own.
class WalkerFactory : public NetObjectFactory {
public:
    explicit WalkerFactory(World& w) : world_(w) {}
    GameObject* Create(std::string_view prefab, const Vec3& position, const Quat& rotation) override {
        if (prefab != "Walker") return nullptr;
        GameObject& go = world_.CreateGameObject("Walker");
        go.SetActive(false);
        go.transform().SetPosition(position);
        go.transform().SetRotation(rotation);
        go.AddComponent<NetworkView>();
        go.AddComponent<NetTransformView>();
        go.AddComponent<Animator>();
        auto& animatorView = go.AddComponent<NetAnimatorView>();
        animatorView.bools = assetgen::WalkerBoolParameters();
        animatorView.triggers = assetgen::WalkerTriggerParameters();
        go.AddComponent<UpdateCounter>();
        return &go;
    }
    void Destroy(GameObject& object) override { world_.Destroy(object); }

private:
    World& world_;
};

struct Client {
    Client(ComponentRegistry& registry, std::uint16_t port, double rate) : world(registry), factory(world) {
        world.SetLogSink([](const std::string&) {});
        world.AddSystem<AnimatorSystem>();
        net = &world.AddSystem<NetClient>(world, NetClientOptions{.port = port, .streamRate = rate});
        net->SetObjectFactory(&factory);
    }
    World world;
    WalkerFactory factory;
    NetClient* net = nullptr;
};

// The relay on a thread of its own, as in a process of its own; its counters copied out each pump.
class RelayThread {
public:
    RelayThread() : relay_({.log = [](const std::string&) {}}) {
        std::string error;
        if (!relay_.Start(&error)) {
            std::fprintf(stderr, "relay: %s\n", error.c_str());
            std::exit(1);
        }
        thread_ = std::thread([this] {
            while (!stop_) {
                relay_.Service(4);
                const std::lock_guard lock(mutex_);
                stats_ = relay_.Stats();
            }
        });
    }
    ~RelayThread() {
        stop_ = true;
        thread_.join();
    }
    std::uint16_t Port() const { return relay_.Port(); }
    relay::RelayStats Stats() {
        const std::lock_guard lock(mutex_);
        return stats_;
    }

private:
    relay::RelayServer relay_;
    std::atomic<bool> stop_{false};
    std::mutex mutex_;
    relay::RelayStats stats_;
    std::thread thread_;
};

// Frames both clients at 60 a second until done() holds or the seconds run out; before() runs ahead
// of each round of frames, as a walker moves in its frame before the stream goes out at its end.
bool Run(std::vector<Client*> clients, double seconds, const std::function<bool()>& done,
         const std::function<void()>& before = [] {}) {
    const auto end = Clock::now() + std::chrono::duration<double>(seconds);
    auto next = Clock::now();
    while (Clock::now() < end) {
        before();
        for (Client* c : clients) c->world.Frame(1.0f / 60.0f);
        if (done()) return true;
        next += std::chrono::microseconds(16667);
        std::this_thread::sleep_until(next);
    }
    return false;
}

double Percentile(std::vector<double> v, double p) {
    if (v.empty()) return 0;
    std::sort(v.begin(), v.end());
    return v[static_cast<std::size_t>(std::min<double>(static_cast<double>(v.size()) - 1, p * static_cast<double>(v.size())))];
}

double Mean(const std::vector<double>& v) {
    double sum = 0;
    for (double x : v) sum += x;
    return v.empty() ? 0 : sum / static_cast<double>(v.size());
}

GameObject* FindWalker(World& w) {
    for (NetworkView* v : w.FindObjectsOfType<NetworkView>())
        if (v->gameObject().name == "Walker") return &v->gameObject();
    return nullptr;
}

void Measure(const char* label, Client& owner, Client& viewer, GameObject& mine, GameObject& copy,
             const Options& o) {
    std::vector<double> lagMs, error, steps;
    int still = 0;
    const auto start = Clock::now();
    const auto since = [&] { return std::chrono::duration<double>(Clock::now() - start).count(); };
    float last = copy.transform().position().x;
    mine.transform().SetPosition(Vec3(0));
    // A second to settle into the new way of showing, then the measured run.
    const auto move = [&] { mine.transform().SetPosition(Vec3(static_cast<float>(o.speed * since()), 0, 0)); };
    Run({&owner, &viewer}, 1.0 + o.seconds, [&] {
        const double t = since();
        const float x = copy.transform().position().x;
        if (t > 1.0) {
            lagMs.push_back((t - x / o.speed) * 1000.0);
            error.push_back(std::abs(o.speed * t - x));
            steps.push_back(x - last);
            if (std::abs(x - last) < 1e-6f) ++still;
        }
        last = x;
        return false;
    }, move);
    std::printf("%-22s lag ms mean %6.1f p95 %6.1f | error units mean %5.3f p95 %5.3f | step max %5.3f, still %4.1f%%"
                " of %zu frames\n",
                label, Mean(lagMs), Percentile(lagMs, 0.95), Mean(error), Percentile(error, 0.95),
                steps.empty() ? 0.0 : *std::max_element(steps.begin(), steps.end()),
                steps.empty() ? 0.0 : 100.0 * still / static_cast<double>(steps.size()), steps.size());
}

}  // namespace

int main(int argc, char** argv) {
    const Options o = Parse(argc, argv);
    ComponentRegistry registry;
    RegisterNetComponents(registry);
    RegisterAnimComponents(registry);
    RelayThread relay;
    Client owner(registry, relay.Port(), o.rate), viewer(registry, relay.Port(), o.rate);

    owner.net->Connect("bench");
    viewer.net->Connect("bench");
    if (!Run({&owner, &viewer}, 10, [&] { return owner.net->IsConnected() && viewer.net->IsConnected(); }) ||
        !owner.net->CreateRoom(2) || !Run({&owner, &viewer}, 10, [&] { return owner.net->InRoom(); }) ||
        !viewer.net->JoinRandomRoom() || !Run({&owner, &viewer}, 10, [&] { return viewer.net->InRoom(); })) {
        std::fprintf(stderr, "the clients did not meet\n");
        return 1;
    }
    GameObject* mine = owner.net->Instantiate("Walker", Vec3(0), Quat(1, 0, 0, 0));
    GameObject* copy = nullptr;
    if (!mine || !Run({&owner, &viewer}, 10, [&] { return (copy = FindWalker(viewer.world)) != nullptr; })) {
        std::fprintf(stderr, "the walker did not reach the other client\n");
        return 1;
    }
    std::printf("walker at %.1f units/s, %.0f stream updates/s, %.1f s measured per way, loopback, relay tick 4 ms\n",
                o.speed, o.rate, o.seconds);

    const relay::RelayStats before = relay.Stats();
    const long updatesBefore = copy->GetComponent<UpdateCounter>()->received;
    const auto trafficStart = Clock::now();
    Measure("interpolated (0.2 s)", owner, viewer, *mine, *copy, o);
    const relay::RelayStats after = relay.Stats();
    const double trafficSeconds = std::chrono::duration<double>(Clock::now() - trafficStart).count();
    const double updatesPerSecond =
        static_cast<double>(copy->GetComponent<UpdateCounter>()->received - updatesBefore) / trafficSeconds;

    copy->GetComponent<NetTransformView>()->interpolate = false;
    Measure("snapped to each update", owner, viewer, *mine, *copy, o);

    // What one walker's update weighs: the same hooks the client runs, encoded as it encodes them.
    NetStream stream = NetStream::Writer(owner.net->Time());
    for (NetStreamHook* hook : mine->GetComponents<NetStreamHook>()) hook->SerializeView(stream);
    const wire::Values fields = stream.Take();
    const auto view = mine->GetComponent<NetworkView>()->viewId();
    const std::size_t sendBytes = wire::Encode(wire::ClientMessage{wire::StreamSend{view, fields, 1234.5}}).size();
    const std::size_t dataBytes =
        wire::Encode(wire::RelayMessage{wire::StreamData{owner.net->LocalActor(), view, fields, 1234.5}}).size();
    const auto perSecond = [&](std::uint64_t a, std::uint64_t b) {
        return static_cast<double>(a - b) / trafficSeconds;
    };
    std::printf("relay, one walker streaming (%.1f s, both clients' time requests and pings included):\n",
                trafficSeconds);
    std::printf("  messages in %.1f/s, out %.1f/s; datagrams in %.1f/s, out %.1f/s\n",
                perSecond(after.messagesIn, before.messagesIn), perSecond(after.messagesOut, before.messagesOut),
                perSecond(after.datagramsIn, before.datagramsIn), perSecond(after.datagramsOut, before.datagramsOut));
    std::printf("  a walker update: %zu bytes in (StreamSend), %zu bytes out to each other player (StreamData),"
                " %zu fields\n",
                sendBytes, dataBytes, fields.size());
    std::printf("  per player, %.1f updates/s received by the other: %.0f bytes/s up, %.0f bytes/s down to the"
                " other (message bytes; each datagram adds ENet's and UDP/IP's headers)\n",
                updatesPerSecond, updatesPerSecond * static_cast<double>(sendBytes),
                updatesPerSecond * static_cast<double>(dataBytes));
    return 0;
}
