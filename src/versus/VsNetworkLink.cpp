/*
 * Answers questions about a walker and passes commands on to the realtime client, the walker's
 * components or the scene's battle manager. The walker queries and remote calls go through View,
 * which yields a view only while the client is connected, so a lost connection turns them into
 * plain "no" answers or no-ops. Nothing is cached: client, view and battle manager are looked up
 * on each call.
 */
#include "versus/VsNetworkLink.h"

#include <cstdint>
#include <utility>

#include "foundation/SceneNames.h"
#include "menu/MenuSceneLoad.h"
#include "platform/core/GameObject.h"
#include "platform/core/World.h"
#include "platform/net/NetClient.h"
#include "platform/net/NetworkView.h"
#include "versus/NetworkManager.h"
#include "versus/VsBattleManager.h"
#include "versus/VsPlayer.h"

namespace ew {

NetClient* VsNetworkLink::Net() const {
    return world_.GetSystem<NetClient>();
}

NetworkView* VsNetworkLink::View(const GameObject& walker) const {
    const NetClient* net = Net();
    if (!net || !net->IsConnected()) return nullptr;
    NetworkView* view = walker.GetComponent<NetworkView>();
    // An id of 0 marks a view that is not registered, and it is treated like no view at all.
    return view && view->viewId() != 0 ? view : nullptr;
}

bool VsNetworkLink::IsNetworked(const GameObject& walker) const {
    return View(walker) != nullptr;
}

bool VsNetworkLink::IsMine(const GameObject& walker) const {
    const NetworkView* view = View(walker);
    // A room object never counts as the own walker, whatever its view's IsMine says.
    return view && !view->isRoomObject() && view->IsMine();
}

bool VsNetworkLink::IsRoomObject(const GameObject& walker) const {
    const NetworkView* view = View(walker);
    return view && view->isRoomObject();
}

void VsNetworkLink::PublishState(const std::string& key, bool value) {
    NetClient* net = Net();
    // Outside a room the state is dropped, not kept for later, so callers have to set it after
    // joining.
    if (!net || !net->InRoom()) return;
    // The actor number goes out with the state: for actor 2, SetPlayerGoalState(true) sets "pl" to
    // 2 and "go" to true.
    net->SetLocalPlayerProperties({{PLAYER_PROPERTY, std::int32_t{net->LocalActor()}}, {key, value}});
}

void VsNetworkLink::SetPlayerEntryState(bool isEntry) {
    PublishState(ENTRY_PROPERTY, isEntry);
}

void VsNetworkLink::SetPlayerGoalState(bool isGoal) {
    PublishState(GOAL_PROPERTY, isGoal);
}

void VsNetworkLink::GhostScriptsOn(GameObject& walker) {
    // Enabling the component is enough: VsPlayer::Start then takes the view and calls Ghost.
    if (auto* ghost = walker.GetComponent<VsPlayer>()) ghost->SetEnabled(true);
}

void VsNetworkLink::AddRemoteCall(GameObject& walker, std::string method, std::function<void()> handler) {
    // Without a registered view the handler is discarded, so the walker has to be networked before
    // this call. The wrapper drops the sender and the arguments, as these handlers take none.
    if (NetworkView* view = View(walker))
        view->AddRpc(std::move(method),
                     [handler = std::move(handler)](const NetRpcInfo&, const wire::Values&) { handler(); });
}

void VsNetworkLink::RemoteCall(GameObject& walker, std::string_view method) {
    if (NetworkView* view = View(walker)) view->Rpc(method);
}

void VsNetworkLink::DestroyNetworked(GameObject& walker) {
    NetClient* net = Net();
    // Without the client's say (the connection gone) it is removed here alone.
    if (!net || !net->Destroy(walker)) world_.Destroy(walker);
}

bool VsNetworkLink::RaceRunning() const {
    const VsBattleManager* battle = world_.FindObjectOfType<VsBattleManager>();
    return battle && battle->state == VsBattleManager::State::Play;
}

void VsNetworkLink::VsBattleReload() {
    if (VsBattleManager* battle = world_.FindObjectOfType<VsBattleManager>()) battle->ReloadPush();
}

void VsNetworkLink::LeaveRoom() {
    // In a room the lobby follows the room's end (VsBattleManager::OnLeftRoom).
    if (NetClient* net = Net(); net && net->InRoom() && net->LeaveRoom()) return;
    // Reached without a client, outside a room or when the client declines to leave; no room end
    // will follow to load the lobby, so it is loaded directly.
    LoadMenuScene(world_, SceneName::VSLobby);
}

void VsNetworkLink::ConnectCancel(GameObject& networkManager) {
    if (auto* manager = networkManager.GetComponent<NetworkManager>()) manager->ConnectCancel();
}

}  // namespace ew
