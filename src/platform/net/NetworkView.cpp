/*
 * Ties an object to the NetClient that carries its calls and decides whether this device controls
 * it. A scene view hands itself to the client in Awake and any view with a client leaves it in
 * OnDestroy. Rpc sends a call out through the client, while Invoke runs the local handler for one.
 */
#include "platform/net/NetworkView.h"

#include "platform/core/World.h"
#include "platform/net/NetClient.h"

namespace ew {

bool NetworkView::IsMine() const {
    if (!client_) return true;
    if (owner_ != 0) return owner_ == client_->LocalActor();
    return client_->IsMasterClient() || !client_->InRoom();
}

void NetworkView::AddRpc(std::string method, RpcHandler handler) {
    // Adding a method name twice replaces the earlier handler.
    rpcs_.insert_or_assign(std::move(method), std::move(handler));
}

void NetworkView::RemoveRpc(std::string_view method) {
    if (auto it = rpcs_.find(method); it != rpcs_.end()) rpcs_.erase(it);
}

bool NetworkView::Rpc(std::string_view method, wire::Values args) {
    return client_ && client_->Rpc(*this, method, std::move(args));
}

bool NetworkView::Invoke(const NetRpcInfo& info, const wire::Values& args) {
    auto it = rpcs_.find(info.method);
    if (it == rpcs_.end()) return false;
    // A copy: the handler may remove itself or destroy the object.
    const RpcHandler handler = it->second;
    handler(info, args);
    return true;
}

void NetworkView::Awake() {
    // Instantiated objects and views without a scene id are not registered here.
    if (instantiated_ || sceneViewId == 0) return;
    if (NetClient* net = world().GetSystem<NetClient>()) net->RegisterSceneView(*this);
}

void NetworkView::OnDestroy() {
    if (client_) client_->Unregister(*this);
}

}  // namespace ew
