#pragma once
// The realtime client: one connection to the room relay, as a system of the World.
//
//   auto& net = world.AddSystem<NetClient>(world, NetClientOptions{.port = 47100});
//   net.AddListener(this);              // NetListener notifications
//   net.Connect("1.4.0");               // -> OnConnectedToMaster
//   net.JoinRandomRoom();               // -> OnJoinedRoom, or OnJoinRandomFailed -> CreateRoom(2)
//
// BeginFrame (frame step 1) pumps ENet without blocking and delivers every notification, remote
// call, object and stream that arrived; nothing is ever delivered outside it, so game code sees
// the network on the main thread only. Render (frame step 5) sends the owned objects' streams at
// the stream rate and flushes what the frame queued.
//
// Scene synchronisation (SetAutomaticallySyncScene): LoadLevel on the master client loads the
// scene and has the relay publish it as the room property wire::kSceneProperty ("curScn"); the
// other members, and anyone joining later, load that scene. From such a load until the new scene's
// components have had Start, further messages wait, so objects and calls land in the new scene and
// reach the factories and listeners its components register.
#include <chrono>
#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/EngineSystem.h"
#include "platform/core/Math.h"
#include "platform/core/Object.h"
#include "platform/net/NetClock.h"
#include "platform/net/NetListener.h"
#include "platform/net/NetObjectFactory.h"
#include "platform/net/NetRoom.h"
#include "platform/net/NetworkView.h"
#include "platform/net/wire/WireProtocol.h"

struct _ENetHost;
struct _ENetPeer;

namespace ew {

class GameObject;
class World;

struct NetClientOptions {
    std::string host = "127.0.0.1";
    std::uint16_t port = 47100;
    int timeoutMs = 10000;        // connecting, and how long the relay may stay silent (noticed up to
                                  // a quarter later: the ping that finds it silent waits that long)
    double streamRate = 10;       // stream sends per second of each owned object
    double timeSyncInterval = 2;  // seconds between time requests once the clock has settled
};

enum class NetState { Disconnected, Connecting, Connected, Joining, InRoom, Leaving };

class NetClient : public EngineSystem {
public:
    explicit NetClient(World& world, NetClientOptions options = {});
    NetClient(const NetClient&) = delete;
    NetClient& operator=(const NetClient&) = delete;
    ~NetClient() override;

    // --- connection ------------------------------------------------------------------------
    // Starts connecting; only clients with equal appVersion strings meet. False when already
    // connecting or connected, or when the relay's address is not set or cannot be used.
    bool Connect(std::string appVersion);
    // Ends the connection at once; OnLeftRoom (when in a room) and OnDisconnected follow at the
    // next BeginFrame.
    void Disconnect();
    NetState state() const { return state_; }
    // Connected to the relay and introduced (in a room or not).
    bool IsConnected() const { return state_ != NetState::Disconnected && state_ != NetState::Connecting; }
    bool InRoom() const { return state_ == NetState::InRoom; }
    const std::string& appVersion() const { return appVersion_; }

    // --- rooms -----------------------------------------------------------------------------
    bool JoinRandomRoom();
    bool CreateRoom(int maxPlayers, bool open = true);
    bool LeaveRoom();
    bool SetRoomOpen(bool open);
    // The room while in one, else nullptr.
    const NetRoom* room() const { return room_ ? &*room_ : nullptr; }
    std::int32_t LocalActor() const { return localActor_; }
    bool IsMasterClient() const { return room_ && room_->master == localActor_; }
    const NetPlayer* LocalPlayer() const { return room_ ? room_->Player(localActor_) : nullptr; }

    // --- properties (applied, and notified to every member, when the relay has them) -----------
    bool SetRoomProperties(const wire::Properties& changes);
    bool SetLocalPlayerProperties(const wire::Properties& changes);

    // --- networked objects -----------------------------------------------------------------
    void SetObjectFactory(NetObjectFactory* factory) { factory_ = factory; }
    // Creates the object here at once and on every other member (and for later joiners); owned by
    // this client. nullptr when not in a room, no id is free or the factory knows no such prefab.
    GameObject* Instantiate(std::string_view prefab, const Vec3& position, const Quat& rotation,
                            int group = 0, wire::Values data = {});
    // The same for an object of the room, which outlives its creator; master client only.
    GameObject* InstantiateRoomObject(std::string_view prefab, const Vec3& position, const Quat& rotation,
                                      int group = 0, wire::Values data = {});
    // Removes a networked object here and on every member; false when this client does not control it.
    bool Destroy(GameObject& object);
    NetworkView* FindView(std::int32_t viewId) const;

    // --- remote calls ----------------------------------------------------------------------
    // Calls method on the view's handlers on every member, this one included.
    bool Rpc(NetworkView& view, std::string_view method, wire::Values args = {});

    // --- scenes ----------------------------------------------------------------------------
    void SetAutomaticallySyncScene(bool on) { syncScene_ = on; }
    bool automaticallySyncScene() const { return syncScene_; }
    // Loads the scene (World::LoadScene, which throws DataError for an unknown scene); on the
    // master client with synchronisation on, the other members follow.
    void LoadLevel(std::string_view scene);

    // --- network time ----------------------------------------------------------------------
    // Seconds on the relay's clock, as this client estimates it.
    double Time() const;
    double TimeOffset() const { return clock_.Offset(); }
    double RoundTripSeconds() const { return clock_.RoundTrip(); }
    bool HasTime() const { return clock_.HasEstimate(); }

    // --- notifications ---------------------------------------------------------------------
    void AddListener(NetListener* listener);
    void RemoveListener(NetListener* listener);

    // --- EngineSystem ----------------------------------------------------------------------
    void BeginFrame(World&) override;
    void Render(World&) override;
    void OnComponentRemoved(Component& component) override;

    // Views tell the client when they come and go.
    void RegisterSceneView(NetworkView& view);
    void Unregister(NetworkView& view);

private:
    using Clock = std::chrono::steady_clock;

    double LocalSeconds() const;
    bool Send(const wire::ClientMessage& message);
    void Pump();
    void Drain();
    void Receive(const std::uint8_t* data, std::size_t size);
    void TearDown(DisconnectCause cause);
    void LeaveRoomLocally();
    template <class Fn>
    void Notify(Fn fn);
    void SyncScene();
    // Holds the received messages until the scene being loaded has been built and started.
    void HoldUntilSceneStarted();

    void Handle(const wire::Welcome&);
    void Handle(const wire::Joined&);
    void Handle(const wire::JoinFailed&);
    void Handle(const wire::Left&);
    void Handle(const wire::PlayerEntered&);
    void Handle(const wire::PlayerLeft&);
    void Handle(const wire::MasterChanged&);
    void Handle(const wire::RoomPropertiesChanged&);
    void Handle(const wire::PlayerPropertiesChanged&);
    void Handle(const wire::RpcCall&);
    void Handle(const wire::ObjectCreated&);
    void Handle(const wire::ObjectDestroyed&);
    void Handle(const wire::StreamData&);
    void Handle(const wire::TimeReply&);
    void Handle(const wire::RoomOpenChanged&);

    GameObject* CreateObject(const wire::ObjectInfo& info);
    GameObject* InstantiateOwned(std::string_view prefab, const Vec3& position, const Quat& rotation,
                                 int group, wire::Values data, bool roomObject);
    std::int32_t NextViewId();
    void SendStreams();
    void DestroyObject(GameObject& object);

    World& world_;
    NetClientOptions options_;
    Clock::time_point epoch_ = Clock::now();
    _ENetHost* host_ = nullptr;
    _ENetPeer* peer_ = nullptr;
    NetState state_ = NetState::Disconnected;
    std::string appVersion_;
    std::optional<NetRoom> room_;
    std::int32_t localActor_ = 0;
    std::int32_t nextViewSeq_ = 0;
    NetObjectFactory* factory_ = nullptr;
    std::map<std::int32_t, ew::Handle<NetworkView>> views_;
    std::vector<NetListener*> listeners_;
    std::deque<wire::RelayMessage> inbox_;
    std::vector<std::function<void()>> deferred_;  // notifications of calls made outside the pump
    bool syncScene_ = false;
    bool waitingForScene_ = false;
    std::optional<std::uint64_t> sceneStartFrame_;  // the frame that runs the loaded scene's Start
    int sceneListener_ = 0;
    NetClock clock_;
    double nextTimeRequest_ = 0;
    int timeRequestsSent_ = 0;
    double lastStreamSend_ = -1e9;
};

}  // namespace ew
