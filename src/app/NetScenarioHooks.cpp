/*
 * Connects scenario steps, conditions and the report to the realtime client. A step only starts an
 * operation; the outcome arrives later through the listener's callbacks, and conditions see it by
 * building a fresh net block at each test. One listener is shared by all three hooks: it remembers
 * a pending random join and whether the run has used the net at all. The client must already be in
 * the world when the hooks are added, and must outlive them.
 */
#include "app/NetScenarioHooks.h"

#include <algorithm>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>

#include "app/ScenarioRunner.h"
#include "foundation/VsConst.h"
#include "platform/core/World.h"
#include "platform/net/NetClient.h"

namespace ew {
namespace {

// Indexed by the numeric value of the client's state, so the order must match it.
constexpr const char* kNetStateNames[] = {"Disconnected", "Connecting", "Connected", "Joining", "InRoom", "Leaving"};

OrderedJson PropertiesJson(const wire::Properties& properties) {
    OrderedJson out = OrderedJson::object();
    for (const auto& entry : properties)
        std::visit(
            [&out, &entry](const auto& v) {
                // An empty property becomes null. The branch is chosen at compile time because
                // std::monostate has no JSON form to assign.
                if constexpr (std::is_same_v<std::decay_t<decltype(v)>, std::monostate>)
                    out[entry.first] = nullptr;
                else
                    out[entry.first] = v;
            },
            entry.second);
    return out;
}

// The reverse of PropertiesJson: null becomes an empty property.
wire::Properties PropertiesOf(const OrderedJson& json) {
    wire::Properties out;
    for (const auto& [key, v] : json.items()) {
        if (v.is_null()) out[key] = std::monostate{};
        else if (v.is_boolean()) out[key] = v.get<bool>();
        else if (v.is_number_integer()) out[key] = static_cast<std::int32_t>(v.get<long long>());
        else if (v.is_number()) out[key] = v.get<double>();
        else out[key] = v.get<std::string>();
    }
    return out;
}

// Outside a room the room's values are null but their keys remain, so the condition parser can
// check a path against this block in any state.
OrderedJson NetBlock(const NetClient& net) {
    OrderedJson block;
    block["state"] = kNetStateNames[static_cast<int>(net.state())];
    block["connected"] = net.IsConnected();
    block["inRoom"] = net.InRoom();
    const NetRoom* room = net.room();
    block["master"] = net.IsMasterClient();
    block["players"] = room ? OrderedJson(room->players.size()) : OrderedJson();
    block["maxPlayers"] = room ? OrderedJson(room->maxPlayers) : OrderedJson();
    block["room"] = room ? PropertiesJson(room->properties) : OrderedJson();
    const NetPlayer* self = net.LocalPlayer();
    block["player"] = self ? PropertiesJson(self->properties) : OrderedJson();
    return block;
}

// What a step started and the relay answers later: a random join that finds no open room creates one.
class NetStepListener : public NetListener {
public:
    // The client is given this object's address, which is why copying is deleted and the
    // destructor takes the listener off again.
    explicit NetStepListener(NetClient& net) : net_(net) { net_.AddListener(this); }
    NetStepListener(const NetStepListener&) = delete;
    NetStepListener& operator=(const NetStepListener&) = delete;
    ~NetStepListener() override { net_.RemoveListener(this); }

    void OnJoinRandomFailed(JoinFailure) override {
        // Only a join started by a step falls back to creating a room. The flag is then cleared,
        // so one join leads to at most one creation.
        if (joining) net_.CreateRoom(VsConst::VS_MAX_PLAYER);
        joining = false;
    }
    void OnJoinedRoom() override { joining = false; }
    void OnDisconnected(DisconnectCause) override { joining = false; }

    bool joining = false;
    bool used = false;  // a net step or condition is in the run: the report gets its block

private:
    NetClient& net_;
};

// Returns nothing when the step was started, or the error text when the client refused it. A
// refused step still marks the net as used, so the report shows the state it met.
std::optional<std::string> PlayNetStep(NetClient& net, NetStepListener& listener, const std::string& appVersion,
                                       const step::Net& s) {
    listener.used = true;
    auto refused = [](const std::string& what) { return std::optional<std::string>("net: " + what + " was refused"); };
    if (s.action == "connect") {
        if (!net.Connect(appVersion)) return refused("connect (no server set, or already connected)");
    } else if (s.action == "join") {
        if (!net.JoinRandomRoom()) return refused("join (not connected, or already in a room)");
        // Set only after the client accepts the join, so a refused one leaves no fallback waiting.
        listener.joining = true;
    } else if (s.action == "leave") {
        if (!net.LeaveRoom()) return refused("leave (not in a room)");
    } else if (s.action == "disconnect") {
        net.Disconnect();
    } else {
        // Any other action sets properties. A null set is skipped, and a refused room change
        // returns before the player's properties are tried.
        if (!s.room.is_null() && !net.SetRoomProperties(PropertiesOf(s.room))) return refused("setting room properties");
        if (!s.player.is_null() && !net.SetLocalPlayerProperties(PropertiesOf(s.player)))
            return refused("setting player properties");
    }
    return std::nullopt;
}

// "net.PATH == VALUE" or "!=": PATH is a key of the net block, or room.KEY / player.KEY for a
// property (absent reads as null). Strings compare bare, other values as JSON.
ScenarioRunner::ConditionParser NetCondition(NetClient& net, std::shared_ptr<NetStepListener> listener) {
    return [&net, listener = std::move(listener)](std::string_view text) -> std::optional<std::function<bool()>> {
        const std::string t = TrimCondition(text);
        static constexpr std::string_view kPrefix = "net.";
        if (t.rfind(kPrefix, 0) != 0) return std::nullopt;
        const auto eq = t.find("==");
        const auto ne = t.find("!=");
        // npos is the largest value, so the minimum is the operator that comes first. In
        // "net.room.sn != 1" eq is npos and ne is 12, which gives the path "room.sn" and the
        // expected text "1".
        const auto op = std::min(eq, ne);
        if (op == std::string::npos) return std::nullopt;
        const bool equal = op == eq;
        const std::string path = TrimCondition(t.substr(kPrefix.size(), op - kPrefix.size()));
        const std::string expected = TrimCondition(t.substr(op + 2));
        if (path.empty() || expected.empty()) return std::nullopt;
        listener->used = true;
        std::string section = path, key;
        // Splits at the first dot, so "room.a.b" means the property "a.b". A property's name is
        // not checked here, since it may be set later in the run.
        if (const auto dot = path.find('.'); dot != std::string::npos) {
            section = path.substr(0, dot);
            key = path.substr(dot + 1);
            if ((section != "room" && section != "player") || key.empty()) return std::nullopt;
        } else if (!NetBlock(net).contains(path)) {
            return std::nullopt;
        }
        return [&net, section, key, expected, equal] {
            const OrderedJson block = NetBlock(net);
            OrderedJson value = block.at(section);
            // With no room, or a room without the property, the value is null, so "net.room.sn ==
            // null" holds in both cases.
            if (!key.empty()) value = value.is_object() && value.contains(key) ? value.at(key) : OrderedJson();
            const std::string now = value.is_string() ? value.get<std::string>() : value.dump();
            return (now == expected) == equal;
        };
    };
}

}  // namespace

void AddNetScenarioHooks(ScenarioRunner& runner, World& world, std::string appVersion) {
    NetClient* net = world.GetSystem<NetClient>();
    // Without a client nothing is hooked up, and net conditions get no parser from here.
    if (!net) return;
    auto listener = std::make_shared<NetStepListener>(*net);
    runner.AddCondition(NetCondition(*net, listener));
    runner.SetNetStepPlayer([net, listener, appVersion = std::move(appVersion)](const step::Net& s) {
        return PlayNetStep(*net, *listener, appVersion, s);
    });
    runner.AddReportSection([net, listener](OrderedJson& report) {
        if (listener->used) report["net"] = NetBlock(*net);
    });
}

}  // namespace ew
