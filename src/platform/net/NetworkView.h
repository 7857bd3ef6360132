#pragma once
// The networked identity of an object: its view id, who owns it, its remote-call handlers and the
// stream hooks (NetStreamHook components on the same object) that the owner sends out.
//
// Objects made through NetClient::Instantiate get their view at once; a view placed in scene data
// names its own id ("viewId" 1..999), which then means the same object on every member, controlled
// by the master client.
//
//   view.AddRpc("Win", [this](const NetRpcInfo&, const wire::Values&) { Cheer(); });
//   view.Rpc("Win");  // runs on every member, this one included, once the relay has it
#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <string_view>

#include "platform/core/Component.h"
#include "platform/core/ComponentRegistry.h"
#include "platform/net/wire/WireProtocol.h"

namespace ew {

class NetClient;

struct NetRpcInfo {
    std::int32_t sender = 0;  // actor that made the call
    std::string_view method;
};

class NetworkView : public Component {
public:
    using RpcHandler = std::function<void(const NetRpcInfo&, const wire::Values& args)>;

    // Scene data only: the id of a view placed in a scene (1..999); 0 for instantiated objects.
    std::int32_t sceneViewId = 0;
    static void DescribeFields(FieldList<NetworkView>& f) { f.Field("viewId", &NetworkView::sceneViewId); }

    std::int32_t viewId() const { return viewId_; }
    // The owning actor; 0 for room objects and scene views.
    std::int32_t ownerActor() const { return owner_; }
    std::int32_t creatorActor() const { return creator_; }
    bool isRoomObject() const { return owner_ == 0; }
    // This device drives the object: it owns it, or it is master and the object is the room's.
    // Without a client (offline) every view is this device's.
    bool IsMine() const;

    const std::string& prefabName() const { return prefab_; }
    std::int32_t group() const { return group_; }
    const wire::Values& instantiationData() const { return data_; }

    void AddRpc(std::string method, RpcHandler handler);
    void RemoveRpc(std::string_view method);
    // Sends a call of method to every member of the room; false when not in a room.
    bool Rpc(std::string_view method, wire::Values args = {});

    void Awake() override;
    void OnDestroy() override;

private:
    friend class NetClient;
    // False when no handler has the method's name.
    bool Invoke(const NetRpcInfo& info, const wire::Values& args);

    NetClient* client_ = nullptr;
    std::int32_t viewId_ = 0;
    std::int32_t owner_ = 0;
    std::int32_t creator_ = 0;
    std::string prefab_;
    std::int32_t group_ = 0;
    wire::Values data_;
    bool instantiated_ = false;
    std::map<std::string, RpcHandler, std::less<>> rpcs_;
};

}  // namespace ew
