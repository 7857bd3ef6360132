/*
 * Keeps one ENet connection to a relay and turns its messages into room, player and object state
 * and listener calls. BeginFrame drives the incoming side: Pump collects packets into inbox_,
 * Drain passes them in order to the Handle overloads, and the deferred notices follow. Render
 * sends the streams of the objects this client owns. Requests change state_ and the relay's
 * answers move it on, so a room can be joined only after Welcome. While a followed scene is
 * starting, Drain stops and messages wait in inbox_.
 */
#include "platform/net/NetClient.h"

#include <enet/enet.h>

#include <algorithm>
#include <span>

#include "platform/core/GameObject.h"
#include "platform/core/SceneFile.h"
#include "platform/core/World.h"
#include "platform/net/NetStream.h"

namespace ew {

namespace {

// Time requests right after connecting, this far apart, until the clock has this many samples.
constexpr double kQuickTimeSyncInterval = 0.25;
constexpr int kQuickTimeRequests = 4;

// The static local makes enet_initialize run once in the process, at the first Connect that gets
// this far.
void EnsureEnet() {
    static const bool initialised = enet_initialize() == 0;
    static_cast<void>(initialised);
}

// Codes without a cause of their own, unknown numbers included, end as ConnectionLost.
DisconnectCause CauseOf(enet_uint32 code) {
    switch (static_cast<wire::CloseCode>(code)) {
        case wire::CloseCode::ProtocolMismatch:
            return DisconnectCause::ProtocolMismatch;
        case wire::CloseCode::RuleViolation:
            return DisconnectCause::RuleViolation;
        case wire::CloseCode::RateLimited:
            return DisconnectCause::RateLimited;
        case wire::CloseCode::ServerShutdown:
            return DisconnectCause::ServerShutdown;
        case wire::CloseCode::HelloTimeout:
        case wire::CloseCode::None:
            break;
    }
    return DisconnectCause::ConnectionLost;
}

std::array<double, 3> ToWire(const Vec3& v) {
    return {v.x, v.y, v.z};
}
// The wire order is x, y, z, w, while Quat's constructor takes w first; QuatOf turns the order
// back.
std::array<double, 4> ToWire(const Quat& q) {
    return {q.x, q.y, q.z, q.w};
}
Vec3 Vec3Of(const std::array<double, 3>& a) {
    return {static_cast<float>(a[0]), static_cast<float>(a[1]), static_cast<float>(a[2])};
}
Quat QuatOf(const std::array<double, 4>& a) {
    const Quat q(static_cast<float>(a[3]), static_cast<float>(a[0]), static_cast<float>(a[1]),
                 static_cast<float>(a[2]));
    // Received values need not have unit length, so they are normalised. A zero or NaN length
    // fails the test and gives the identity rotation instead of a division by it.
    const float length = glm::length(q);
    return length > 0 ? q / length : Quat(1, 0, 0, 0);
}

}  // namespace

NetClient::NetClient(World& world, NetClientOptions options) : world_(world), options_(std::move(options)) {
    // The loaded scene's components have their Start in the next frame, after BeginFrame: what waits
    // is handed out one frame later still, so factories and listeners registered in Start see it.
    sceneListener_ = world_.AddSceneLoadedListener([this](const std::string&) {
        if (waitingForScene_) sceneStartFrame_ = world_.time().frameCount() + 1;
    });
}

NetClient::~NetClient() {
    world_.RemoveSceneLoadedListener(sceneListener_);
    // Views can outlive the client, so their back pointers are cleared. Listeners are not told of
    // this end, unlike in TearDown.
    for (auto& [id, view] : views_)
        if (NetworkView* v = view.Get()) v->client_ = nullptr;
    if (host_) {
        if (peer_) enet_peer_disconnect_now(peer_, 0);
        enet_host_flush(host_);
        enet_host_destroy(host_);
    }
}

double NetClient::LocalSeconds() const {
    return std::chrono::duration<double>(Clock::now() - epoch_).count();
}

// --- connection ------------------------------------------------------------------------------

bool NetClient::Connect(std::string appVersion) {
    if (state_ != NetState::Disconnected || appVersion.empty()) return false;
    if (options_.host.empty()) {
        world_.Log("net: no server is set for the realtime rooms");
        return false;
    }
    EnsureEnet();
    ENetAddress address{};
    if (enet_address_set_host(&address, options_.host.c_str()) != 0) {
        world_.Log("net: cannot resolve the relay host '" + options_.host + "'");
        return false;
    }
    address.port = options_.port;
    // A null address makes a client host that accepts no connections; it has room for one peer,
    // and the zeros leave the bandwidth unlimited.
    host_ = enet_host_create(nullptr, 1, wire::kChannelCount, 0, 0);
    if (!host_) {
        world_.Log("net: cannot open a UDP socket");
        return false;
    }
    peer_ = enet_host_connect(host_, &address, wire::kChannelCount, 0);
    // Releasing the host here leaves the client as it was before the call, so Connect can be tried
    // again.
    if (!peer_) {
        enet_host_destroy(host_);
        host_ = nullptr;
        world_.Log("net: cannot start connecting");
        return false;
    }
    // ENet takes a zero timeout as a request for its default, and a negative one would become huge
    // as unsigned, so the value is kept at 1 or more. Equal minimum and maximum give one fixed
    // time limit.
    const auto timeout = static_cast<enet_uint32>(std::max(1, options_.timeoutMs));
    enet_peer_timeout(peer_, 0, timeout, timeout);
    enet_peer_ping_interval(peer_, wire::PingIntervalMs(options_.timeoutMs));
    // Kept because Hello, which carries it, goes out only when the CONNECT event arrives.
    appVersion_ = std::move(appVersion);
    state_ = NetState::Connecting;
    clock_.Reset();
    // Sends the connection request now rather than at the next BeginFrame.
    enet_host_flush(host_);
    return true;
}

void NetClient::Disconnect() {
    if (state_ == NetState::Disconnected) return;
    // enet_peer_disconnect_now raises no DISCONNECT event on this side, so TearDown is called
    // directly.
    if (peer_) enet_peer_disconnect_now(peer_, 0);
    TearDown(DisconnectCause::ClientRequest);
}

// Drops the room, the host and all waiting messages at once, but only queues the notices.
// BeginFrame tells them later, so no listener runs while the connection is half taken down.
// OnLeftRoom is queued first and so comes before OnDisconnected.
void NetClient::TearDown(DisconnectCause cause) {
    if (room_) {
        LeaveRoomLocally();
        deferred_.emplace_back([this] { Notify([](NetListener& l) { l.OnLeftRoom(); }); });
    }
    if (host_) {
        enet_host_flush(host_);
        enet_host_destroy(host_);
    }
    host_ = nullptr;
    peer_ = nullptr;
    state_ = NetState::Disconnected;
    inbox_.clear();
    waitingForScene_ = false;
    sceneStartFrame_.reset();
    clock_.Reset();
    deferred_.emplace_back([this, cause] { Notify([cause](NetListener& l) { l.OnDisconnected(cause); }); });
}

// True means that ENet has queued the message, not that the relay has received it.
bool NetClient::Send(const wire::ClientMessage& message) {
    if (!peer_) return false;
    const wire::Bytes bytes = wire::Encode(message);
    const std::uint8_t channel = wire::ChannelOf(message);
    ENetPacket* packet = enet_packet_create(
        bytes.data(), bytes.size(), channel == wire::kReliableChannel ? ENET_PACKET_FLAG_RELIABLE : 0);
    if (!packet) return false;
    // ENet owns the packet once it is queued; after a failure it still belongs to the caller and
    // must be destroyed here.
    if (enet_peer_send(peer_, channel, packet) != 0) {
        enet_packet_destroy(packet);
        return false;
    }
    return true;
}

// --- rooms -----------------------------------------------------------------------------------

bool NetClient::JoinRandomRoom() {
    if (state_ != NetState::Connected) return false;
    // Joining refuses further join or create requests until Joined or JoinFailed moves the state
    // on.
    state_ = NetState::Joining;
    return Send(wire::JoinRandom{});
}

bool NetClient::CreateRoom(int maxPlayers, bool open) {
    if (state_ != NetState::Connected || maxPlayers < 1) return false;
    state_ = NetState::Joining;
    return Send(wire::CreateRoom{maxPlayers, open});
}

bool NetClient::LeaveRoom() {
    if (state_ != NetState::InRoom) return false;
    // The state changes only after a successful send, so after a failure the client is still in
    // the room and can ask again.
    if (!Send(wire::LeaveRoom{})) return false;
    // Nothing more goes to the room: the relay answers with Left once it has taken us out.
    state_ = NetState::Leaving;
    return true;
}

bool NetClient::SetRoomOpen(bool open) {
    return InRoom() && Send(wire::SetRoomOpen{open});
}

// Only sends the changes; the local copy is updated when RoomPropertiesChanged arrives.
bool NetClient::SetRoomProperties(const wire::Properties& changes) {
    return InRoom() && Send(wire::SetRoomProperties{changes});
}

bool NetClient::SetLocalPlayerProperties(const wire::Properties& changes) {
    return InRoom() && Send(wire::SetPlayerProperties{localActor_, changes});
}

void NetClient::LeaveRoomLocally() {
    // Objects made through the network go with the room; views placed in the scene stay.
    std::vector<GameObject*> made;
    // The objects are gathered first and destroyed later, because destroying one can reach
    // OnComponentRemoved, which may erase from views_ during the walk.
    for (auto& [id, view] : views_) {
        NetworkView* v = view.Get();
        if (!v) continue;
        if (v->instantiated_)
            made.push_back(&v->gameObject());
        else
            v->owner_ = 0;
    }
    std::erase_if(views_, [](const auto& entry) {
        const NetworkView* v = entry.second.Get();
        return !v || v->instantiated_;
    });
    for (GameObject* go : made) {
        // With client_ cleared, OnComponentRemoved does not unregister the view a second time.
        go->GetComponent<NetworkView>()->client_ = nullptr;
        DestroyObject(*go);
    }
    room_.reset();
    localActor_ = 0;
}

// --- objects ---------------------------------------------------------------------------------

std::int32_t NetClient::NextViewId() {
    // Each actor has its own block of ids, so clients can number objects without asking the relay.
    // If kViewsPerActor were 1000, actor 3 would hand out 3001 to 3999. Ids in use are skipped,
    // and 0 means that the block is used up; the sequence starts again only with the next Joined.
    while (nextViewSeq_ < wire::kViewsPerActor - 1) {
        const std::int32_t id = localActor_ * wire::kViewsPerActor + ++nextViewSeq_;
        if (!views_.contains(id)) return id;
    }
    return 0;
}

GameObject* NetClient::Instantiate(std::string_view prefab, const Vec3& position, const Quat& rotation,
                                   int group, wire::Values data) {
    return InstantiateOwned(prefab, position, rotation, group, std::move(data), false);
}

GameObject* NetClient::InstantiateRoomObject(std::string_view prefab, const Vec3& position,
                                             const Quat& rotation, int group, wire::Values data) {
    if (!IsMasterClient()) return nullptr;
    return InstantiateOwned(prefab, position, rotation, group, std::move(data), true);
}

// Creates the object here first and then tells the relay, so the caller has it without a round
// trip, and nothing is sent if creation fails. A room object has owner 0 but still takes its id
// from this player's block and names this player as its creator.
GameObject* NetClient::InstantiateOwned(std::string_view prefab, const Vec3& position, const Quat& rotation,
                                        int group, wire::Values data, bool roomObject) {
    if (!InRoom() || prefab.empty()) return nullptr;
    const std::int32_t id = NextViewId();
    if (id == 0) {
        world_.Log("net: no free object id left for this player");
        return nullptr;
    }
    wire::ObjectInfo info{id,
                          roomObject ? 0 : localActor_,
                          localActor_,
                          std::string(prefab),
                          ToWire(position),
                          ToWire(rotation),
                          group,
                          std::move(data)};
    GameObject* go = CreateObject(info);
    if (!go) return nullptr;
    // info is moved from here, so this must stay after CreateObject has read it.
    Send(wire::InstantiateRequest{std::move(info), roomObject});
    return go;
}

// Shared by local creation and by ObjectCreated from the relay. The factory builds the object if
// one is set; otherwise it is an empty object named after the prefab. A NetworkView is added if
// the result has none. Returns null only when the factory does.
GameObject* NetClient::CreateObject(const wire::ObjectInfo& info) {
    const Vec3 position = Vec3Of(info.position);
    const Quat rotation = QuatOf(info.rotation);
    GameObject* go = nullptr;
    if (factory_) {
        go = factory_->Create(info.prefab, position, rotation);
    } else {
        go = &world_.CreateGameObject(info.prefab);
        go->SetActive(false);
        go->transform().SetPosition(position);
        go->transform().SetRotation(rotation);
    }
    if (!go) {
        world_.Log("net: no prefab named '" + info.prefab + "' for a networked object");
        return nullptr;
    }
    NetworkView* view = go->GetComponent<NetworkView>();
    if (!view) view = &go->AddComponent<NetworkView>();
    view->client_ = this;
    view->instantiated_ = true;
    view->viewId_ = info.view;
    view->owner_ = info.owner;
    view->creator_ = info.creator;
    view->prefab_ = info.prefab;
    view->group_ = info.group;
    view->data_ = info.data;
    views_[info.view] = view;
    // Activated last, so whatever runs on activation finds the view's id, owner and data in place
    // and the view registered.
    go->SetActive(true);
    return go;
}

void NetClient::DestroyObject(GameObject& object) {
    if (factory_)
        factory_->Destroy(object);
    else
        world_.Destroy(object);
}

bool NetClient::Destroy(GameObject& object) {
    NetworkView* view = object.GetComponent<NetworkView>();
    // Objects without a view of this client, and views placed in the scene, are destroyed here
    // only; the relay is not told.
    if (!view || view->client_ != this || !view->instantiated_) {
        DestroyObject(object);
        return true;
    }
    // In a room only the owner may destroy a networked object; outside one there is nobody to ask.
    if (InRoom() && !view->IsMine()) return false;
    const std::int32_t id = view->viewId_;
    // Unregistering before the destruction leaves nothing for OnComponentRemoved to do with this
    // view.
    Unregister(*view);
    Send(wire::DestroyRequest{id});
    DestroyObject(object);
    return true;
}

NetworkView* NetClient::FindView(std::int32_t viewId) const {
    auto it = views_.find(viewId);
    return it == views_.end() ? nullptr : it->second.Get();
}

void NetClient::RegisterSceneView(NetworkView& view) {
    // Scene ids stay below kViewsPerActor, outside the blocks that NextViewId gives to actors
    // numbered from 1.
    if (view.sceneViewId <= 0 || view.sceneViewId >= wire::kViewsPerActor) {
        world_.Log("net: a scene view id must be 1.." + std::to_string(wire::kViewsPerActor - 1));
        return;
    }
    view.client_ = this;
    view.viewId_ = view.sceneViewId;
    // Owner 0 stands for the room rather than a player.
    view.owner_ = 0;
    views_[view.viewId_] = &view;
}

void NetClient::Unregister(NetworkView& view) {
    auto it = views_.find(view.viewId_);
    // Another view may have been registered under the same id since, so the entry goes only if it
    // still points to this one.
    if (it != views_.end() && it->second.Get() == &view) views_.erase(it);
    view.client_ = nullptr;
}

bool NetClient::Rpc(NetworkView& view, std::string_view method, wire::Values args) {
    if (!InRoom() || view.client_ != this || method.empty()) return false;
    return Send(wire::RpcRequest{view.viewId_, std::string(method), std::move(args)});
}

// --- scenes and time -------------------------------------------------------------------------

void NetClient::LoadLevel(std::string_view scene) {
    // Loading comes first: if LoadScene throws, the others are not told to follow.
    world_.LoadScene(scene);
    if (syncScene_ && IsMasterClient()) Send(wire::LoadScene{std::string(scene)});
}

void NetClient::HoldUntilSceneStarted() {
    waitingForScene_ = true;
    // Forgets the start frame of an earlier load, which would otherwise end the new hold too soon.
    sceneStartFrame_.reset();
}

void NetClient::SyncScene() {
    // The master leads and the others follow, so it never loads from the room's property here.
    if (!syncScene_ || !room_ || IsMasterClient()) return;
    const auto scene = PropertyAs<std::string>(room_->properties, wire::kSceneProperty);
    if (!scene || *scene == world_.activeSceneName()) return;
    try {
        world_.LoadScene(*scene);
        // The hold begins only once LoadScene has returned; after a scene that cannot be loaded,
        // messages go on flowing.
        HoldUntilSceneStarted();
    } catch (const DataError& e) {
        world_.Log(std::string("net: cannot follow the room's scene: ") + e.what());
    }
}

double NetClient::Time() const {
    return clock_.RelayTime(LocalSeconds());
}

// --- listeners -------------------------------------------------------------------------------

void NetClient::AddListener(NetListener* listener) {
    // Null and repeated listeners are ignored, so each is told once per event.
    if (listener && std::find(listeners_.begin(), listeners_.end(), listener) == listeners_.end())
        listeners_.push_back(listener);
}

void NetClient::RemoveListener(NetListener* listener) {
    std::erase(listeners_, listener);
}

template <class Fn>
void NetClient::Notify(Fn fn) {
    // A copy: listeners may add or remove listeners (or be destroyed) while being told.
    const std::vector<NetListener*> snapshot = listeners_;
    // Each listener is looked up again just before its call, since one told earlier may have
    // removed or destroyed it.
    for (NetListener* l : snapshot)
        if (std::find(listeners_.begin(), listeners_.end(), l) != listeners_.end()) fn(*l);
}

// One component can be a listener, the factory and a view at once, so the three tests are
// independent. Without them the raw pointers held here would outlive the component.
void NetClient::OnComponentRemoved(Component& component) {
    if (auto* listener = dynamic_cast<NetListener*>(&component)) RemoveListener(listener);
    if (auto* factory = dynamic_cast<NetObjectFactory*>(&component); factory && factory == factory_)
        factory_ = nullptr;
    if (auto* view = dynamic_cast<NetworkView*>(&component); view && view->client_ == this) Unregister(*view);
}

// --- the pump --------------------------------------------------------------------------------

void NetClient::BeginFrame(World&) {
    // A scene loaded in frame 10 sets the start frame to 11, so messages flow again in frame 12.
    // Until the load is reported there is no start frame and the hold goes on.
    if (waitingForScene_ && sceneStartFrame_ && world_.time().frameCount() > *sceneStartFrame_) {
        waitingForScene_ = false;
        sceneStartFrame_.reset();
    }
    Pump();
    Drain();
    // Moved out before running: a listener that calls Disconnect queues new notices, which then
    // wait for the next frame instead of changing the list being walked.
    auto deferred = std::move(deferred_);
    deferred_.clear();
    for (auto& fn : deferred) fn();
    if (IsConnected() && LocalSeconds() >= nextTimeRequest_) {
        Send(wire::TimeRequest{LocalSeconds()});
        ++timeRequestsSent_;
        // Welcome sets the next request to 0, so the first goes out at once. Three more follow
        // 0.25 s apart, and after the fourth the interval from the options applies.
        nextTimeRequest_ =
            LocalSeconds() +
            (timeRequestsSent_ < kQuickTimeRequests ? kQuickTimeSyncInterval : options_.timeSyncInterval);
    }
    if (host_) enet_host_flush(host_);
}

void NetClient::Pump() {
    ENetEvent ev;
    // A zero timeout never blocks the frame. host_ is tested on every turn because TearDown,
    // called for a disconnect, destroys it.
    while (host_ && enet_host_service(host_, &ev, 0) > 0) {
        switch (ev.type) {
            case ENET_EVENT_TYPE_CONNECT:
                // ENet's connection alone is not enough: the state stays Connecting until the
                // relay answers Hello with Welcome.
                state_ = NetState::Connecting;
                Send(wire::Hello{wire::kProtocolVersion, appVersion_});
                break;
            case ENET_EVENT_TYPE_RECEIVE: {
                // The bytes are copied so that the packet can be freed before decoding.
                const wire::Bytes bytes(ev.packet->data, ev.packet->data + ev.packet->dataLength);
                enet_packet_destroy(ev.packet);
                Receive(bytes.data(), bytes.size());
                break;
            }
            case ENET_EVENT_TYPE_DISCONNECT: {
                // A connection that never came up failed; one that did was closed or went silent.
                const bool cameUp = state_ != NetState::Connecting || ev.data != 0;
                // ENet has already given the peer up; clearing it makes Send refuse whatever
                // listeners try during Drain.
                peer_ = nullptr;
                Drain();  // what came before the end is still told
                TearDown(cameUp ? CauseOf(ev.data) : DisconnectCause::ConnectFailed);
                break;
            }
            case ENET_EVENT_TYPE_NONE:
                break;
        }
    }
}

void NetClient::Receive(const std::uint8_t* data, std::size_t size) {
    std::string error;
    auto message = wire::DecodeRelayMessage(std::span(data, size), &error);
    // A message that cannot be decoded is logged and skipped, and the connection stays up.
    if (!message) {
        world_.Log("net: dropped a malformed message from the relay (" + error + ")");
        return;
    }
    inbox_.push_back(std::move(*message));
}

void NetClient::Drain() {
    // The hold is tested before every message, since handling one can start a scene change; the
    // rest then stay queued.
    while (!inbox_.empty() && !waitingForScene_) {
        // Taken out before it is handled, because handlers may push to the front of inbox_ or,
        // through Disconnect, clear it.
        wire::RelayMessage m = std::move(inbox_.front());
        inbox_.pop_front();
        std::visit([&](const auto& x) { Handle(x); }, m);
    }
}

// Welcome answers Hello; only then may the client take part in rooms.
void NetClient::Handle(const wire::Welcome&) {
    state_ = NetState::Connected;
    timeRequestsSent_ = 0;
    nextTimeRequest_ = 0;
    Notify([](NetListener& l) { l.OnConnectedToMaster(); });
}

void NetClient::Handle(const wire::Joined& m) {
    // Builds the room afresh from the message. Its objects are pushed to the front of inbox_ in
    // reverse, so A, B, C come out in that order.
    room_ = NetRoom{m.room, m.maxPlayers, m.open, m.master, m.properties, {}};
    for (const wire::PlayerInfo& p : m.players) room_->players[p.actor] = NetPlayer{p.actor, p.properties};
    localActor_ = m.actor;
    nextViewSeq_ = 0;
    state_ = NetState::InRoom;
    for (auto& [id, view] : views_)
        if (NetworkView* v = view.Get()) v->owner_ = 0;
    // The room's existing objects come next, before anything that arrived after Joined.
    for (auto it = m.objects.rbegin(); it != m.objects.rend(); ++it)
        inbox_.push_front(wire::ObjectCreated{*it});
    if (m.created) Notify([](NetListener& l) { l.OnCreatedRoom(); });
    Notify([](NetListener& l) { l.OnJoinedRoom(); });
    // Comes last: if it starts a scene change, the objects just queued wait and are created after
    // the new scene has started.
    SyncScene();
}

void NetClient::Handle(const wire::JoinFailed& m) {
    // Set before the listeners are told, so one of them can call CreateRoom straight from
    // OnJoinRandomFailed.
    state_ = NetState::Connected;
    // Every error other than ServerFull is reported as NoMatchFound.
    const JoinFailure why =
        m.error == wire::JoinError::ServerFull ? JoinFailure::ServerFull : JoinFailure::NoMatchFound;
    if (m.operation == wire::JoinOperation::CreateRoom)
        Notify([why](NetListener& l) { l.OnCreateRoomFailed(why); });
    else
        Notify([why](NetListener& l) { l.OnJoinRandomFailed(why); });
}

void NetClient::Handle(const wire::Left&) {
    // TearDown may have dropped the room already, so this step is optional.
    if (room_) LeaveRoomLocally();
    state_ = NetState::Connected;
    Notify([](NetListener& l) { l.OnLeftRoom(); });
}

void NetClient::Handle(const wire::PlayerEntered& m) {
    if (!room_) return;
    const NetPlayer& p = room_->players[m.player.actor] = NetPlayer{m.player.actor, m.player.properties};
    // Listeners get a copy, since one that disconnects resets room_ and with it the stored player.
    const NetPlayer copy = p;
    Notify([&copy](NetListener& l) { l.OnPlayerEnteredRoom(copy); });
}

void NetClient::Handle(const wire::PlayerLeft& m) {
    if (!room_) return;
    auto it = room_->players.find(m.actor);
    if (it == room_->players.end()) return;
    // Copied out before the erase: listeners still see who left, while the room's list no longer
    // has the player.
    const NetPlayer gone = it->second;
    room_->players.erase(it);
    Notify([&gone](NetListener& l) { l.OnPlayerLeftRoom(gone); });
}

void NetClient::Handle(const wire::MasterChanged& m) {
    if (!room_) return;
    room_->master = m.actor;
    // A master missing from the player list is reported with its actor number and no properties.
    const NetPlayer master = room_->Player(m.actor) ? *room_->Player(m.actor) : NetPlayer{m.actor, {}};
    Notify([&master](NetListener& l) { l.OnMasterClientSwitched(master); });
}

void NetClient::Handle(const wire::RoomPropertiesChanged& m) {
    if (!room_) return;
    // The room is brought up to date first; listeners then receive only the changes.
    wire::MergeProperties(room_->properties, m.changes);
    Notify([&m](NetListener& l) { l.OnRoomPropertiesUpdate(m.changes); });
    if (m.changes.contains(wire::kSceneProperty)) SyncScene();
}

void NetClient::Handle(const wire::PlayerPropertiesChanged& m) {
    if (!room_) return;
    auto it = room_->players.find(m.actor);
    if (it == room_->players.end()) return;
    wire::MergeProperties(it->second.properties, m.changes);
    const NetPlayer target = it->second;
    Notify([&](NetListener& l) { l.OnPlayerPropertiesUpdate(target, m.changes); });
}

void NetClient::Handle(const wire::RpcCall& m) {
    NetworkView* view = FindView(m.view);
    if (!view) return;  // the object is gone here already
    if (!view->Invoke(NetRpcInfo{m.sender, m.method}, m.args))
        world_.Log("net: no handler for the call '" + m.method + "' on " + view->gameObject().name);
}

void NetClient::Handle(const wire::ObjectCreated& m) {
    // An id already known is skipped, so an object made here or announced twice is not created
    // again.
    if (!room_ || views_.contains(m.info.view)) return;
    CreateObject(m.info);
}

void NetClient::Handle(const wire::ObjectDestroyed& m) {
    NetworkView* view = FindView(m.view);
    // Views placed in the scene are not destroyed on the relay's word, only those made through the
    // network.
    if (!view || !view->instantiated_) return;
    GameObject& go = view->gameObject();
    Unregister(*view);
    DestroyObject(go);
}

void NetClient::Handle(const wire::StreamData& m) {
    NetworkView* view = FindView(m.view);
    // The owner's values stand, so a stream for an object this client owns is ignored.
    if (!view || view->IsMine()) return;
    NetStream stream = NetStream::Reader(m.fields, m.time);
    // All hooks read from the same stream one after another, so the components must come in the
    // same order as on the sender.
    for (NetStreamHook* hook : view->gameObject().GetComponents<NetStreamHook>()) hook->SerializeView(stream);
}

void NetClient::Handle(const wire::TimeReply& m) {
    clock_.AddSample(m.clientTime, m.relayTime, LocalSeconds());
}

void NetClient::Handle(const wire::RoomOpenChanged& m) {
    if (room_) room_->open = m.open;
}

// --- streams ---------------------------------------------------------------------------------

void NetClient::Render(World&) {
    // A rate of 0 or less turns streaming off. At 10 streams and 60 frames a second the slack is
    // about 0.008 s: five frames (0.083 s) are too early, six (0.1 s) send.
    if (InRoom() && options_.streamRate > 0) {
        // On the real clock, as the network time and the time requests: a headless run's unpaced
        // frames would otherwise multiply the rate past what the relay lets a client send.
        const double now = LocalSeconds();
        // Half a frame of slack, so a rate that divides the frame rate keeps its exact cadence.
        if (now - lastStreamSend_ + world_.time().unscaledDeltaTime() * 0.5 >= 1.0 / options_.streamRate) {
            lastStreamSend_ = now;
            SendStreams();
        }
    }
    // Sends out now what was queued during the frame instead of leaving it for the next
    // BeginFrame.
    if (host_) enet_host_flush(host_);
}

void NetClient::SendStreams() {
    // One time is used for all views, so the states sent together carry the same stamp.
    const double now = Time();
    for (auto& [id, handle] : views_) {
        NetworkView* view = handle.Get();
        if (!view || !view->gameObject().activeInHierarchy() || !view->IsMine()) continue;
        NetStream stream = NetStream::Writer(now);
        for (NetStreamHook* hook : view->gameObject().GetComponents<NetStreamHook>())
            hook->SerializeView(stream);
        // Views whose hooks wrote nothing cost no message.
        if (stream.Count() > 0) Send(wire::StreamSend{id, stream.Take(), now});
    }
}

}  // namespace ew
