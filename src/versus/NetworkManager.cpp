/*
 * Carries a device from the lobby's button to a running battle. Connect starts the connection, and
 * each notification then asks the client for the next step: a random room, a room of its own if
 * none is open, and the stage property. Update compares the room with the collected flags while
 * the lobby is the active scene and starts the battle once. The time-out runs beside this as long
 * as waiting is set, and holds Update back from the start test.
 */
#include "versus/NetworkManager.h"

#include <cstddef>

#include "audio/AudioManager.h"
#include "classic/Load.h"
#include "foundation/ClassicConst.h"
#include "foundation/SceneNames.h"
#include "foundation/Tags.h"
#include "foundation/VsConst.h"
#include "platform/core/GameObject.h"
#include "platform/core/ServiceSlot.h"
#include "platform/core/World.h"
#include "platform/device/DeviceService.h"
#include "platform/net/NetClient.h"
#include "progression/AnalyticsSend.h"
#include "progression/LifeClock.h"
#include "services/AnalyticsConst.h"
#include "versus/VsMatchmakingView.h"
#include "versus/VsNetworkLink.h"

namespace ew {

void NetworkManager::DescribeFields(FieldList<NetworkManager>& f) {
    f.Field("testEnable", &NetworkManager::testEnable);
}

NetworkManager::NetworkManager() = default;
NetworkManager::~NetworkManager() = default;

std::string NetworkManager::ConnectionVersion(const std::string& version) {
    const auto dot = version.rfind('.');
    return (dot == std::string::npos ? version : version.substr(0, dot)) + ".0";
}

NetClient* NetworkManager::Net() const {
    return world().GetSystem<NetClient>();
}

// Looks through the components of the object tagged GameManager for one that is also a view;
// scenes without one give null, which callers must test.
VsMatchmakingView* NetworkManager::View() const {
    GameObject* controller = world().FindWithTag(Tag::GameManager);
    if (!controller) return nullptr;
    for (const auto& component : controller->components())
        if (auto* view = dynamic_cast<VsMatchmakingView*>(component.get())) return view;
    return nullptr;
}

bool NetworkManager::ConnectedToService() const {
    const NetClient* net = Net();
    return net && net->IsConnected();
}

void NetworkManager::Awake() {
    // An instance that stands down leaves inCharge_ false, so its OnDestroy does not withdraw the
    // link and listeners of the one in charge.
    if (!TakeChargeOrStandDown()) return;
    inCharge_ = true;
    link_ = std::make_unique<VsNetworkLink>(world());
    ProvideService<VersusLink>(world(), link_.get());
    sceneName = std::string(world().activeSceneName());
    sceneListener_ = world().AddSceneLoadedListener([this](const std::string& scene) { SceneLoaded(scene); }, this);
    if (NetClient* net = Net()) {
        net->SetAutomaticallySyncScene(true);
        net->AddListener(this);
    }
}

void NetworkManager::OnDestroy() {
    if (!inCharge_) return;
    // Withdrawn only while it is still the provided one, so that a link provided by someone else
    // since then stays in place.
    if (&ServiceOf<VersusLink>(world()) == link_.get()) ProvideService<VersusLink>(world(), nullptr);
    world().RemoveSceneLoadedListener(sceneListener_);
    if (NetClient* net = Net()) net->RemoveListener(this);
}

void NetworkManager::SceneLoaded(const std::string& scene) {
    sceneName = scene;
    if (scene == SceneName::VSBattle) {
        masterPropertiesComp = false;
        gestPropertiesComp = false;
        // Left true, it would block the start test in Update on the next visit to the lobby.
        battleStart = false;
    }
}

void NetworkManager::Connect() {
    AudioManager* audio = AudioManager::Instance(world());
    if (audio) audio->PlaySE(ClassicConst::TAP_BUTTON_POSITIVE_SE, ClassicConst::TAP_BUTTON_POSITIVE_SE_VOLUME, 0);
    NetClient* net = Net();
    // Connecting counts as connected: a second press must not restart the time-out.
    if (!net || net->state() != NetState::Disconnected) return;
    waiting = true;
    timeLimit = static_cast<float>(VsConst::VS_CONNECT_TIMEOUT);
    auto* device = world().GetSystem<DeviceService>();
    // One index picks both the clip and its volume, so the two lists must keep the same order;
    // without a device service the first tune plays.
    const int tune = device ? device->device().Random().Range(0, static_cast<int>(VsConst::VS_WAIT_BGM.size())) : 0;
    if (audio)
        audio->PlayBGM(AudioManager::BGMType::VsLobby, VsConst::VS_WAIT_BGM.at(static_cast<std::size_t>(tune)),
                       VsConst::VS_WAIT_BGM_VOLUME.at(static_cast<std::size_t>(tune)),
                       AudioManager::BGM_FADE_SPEED_RATE_HIGH);
    if (Load* load = Load::Instance(world())) load->CharaAllLoad();
    const std::string version = device ? device->device().VersionText() : std::string();
    // A refused start (no server set) is not told apart: the time-out ends the wait as for any
    // connection that never comes up.
    net->Connect(ConnectionVersion(version));
    if (VsMatchmakingView* view = View()) {
        view->ShowCancelButton(true);
        view->ShowLoading(true);
    }
}

void NetworkManager::OnConnectedToMaster() {
    if (NetClient* net = Net()) net->JoinRandomRoom();
}

void NetworkManager::OnJoinRandomFailed(JoinFailure) {
    // A test room is full with its creator alone.
    if (NetClient* net = Net()) net->CreateRoom(testEnable ? 1 : VsConst::VS_MAX_PLAYER);
}

void NetworkManager::OnCreatedRoom() {
    NetClient* net = Net();
    auto* device = world().GetSystem<DeviceService>();
    if (!net || !device) return;
    const std::int32_t stage = device->device().Random().Range(0, VsConst::VS_MAX_STAGE);
    // The creator, too, marks the stage as known only when this property comes back through
    // OnRoomPropertiesUpdate.
    net->SetRoomProperties({{STAGE_PROPERTY, stage}});
}

void NetworkManager::OnJoinedRoom() {
    // What was seen belongs to the room it was seen in: a later room starts from nothing.
    masterPropertiesComp = false;
    gestPropertiesComp = false;
    const NetClient* net = Net();
    // A guest finds the creator already there and can stop the clock; the creator's runs on until
    // OnPlayerEnteredRoom.
    if (net && !net->IsMasterClient()) TimeOutCountDownStop();
}

void NetworkManager::OnPlayerEnteredRoom(const NetPlayer&) {
    TimeOutCountDownStop();
}

void NetworkManager::OnLeftRoom() {
    // Connect works only from the disconnected state, so leaving a room also ends the connection.
    if (NetClient* net = Net(); net && net->IsConnected()) net->Disconnect();
}

void NetworkManager::OnRoomPropertiesUpdate(const wire::Properties&) {
    NetClient* net = Net();
    if (!net || !net->room()) return;
    const wire::Properties& properties = net->room()->properties;
    if (net->IsMasterClient()) {
        if (PropertyAs<std::int32_t>(properties, STAGE_PROPERTY) && !masterPropertiesComp) {
            masterPropertiesComp = true;
            // Nobody enters a room of one to stop the time-out, and Update returns early while
            // that runs, so the life is spent and the battle loaded from here.
            if (testEnable) {
                LifeClock(world(), SceneName::VSLobby).LifeReduce();
                net->LoadLevel(SceneName::VSBattle);
            }
        }
    } else if (PropertyAs<std::string>(properties, wire::kSceneProperty)) {
        gestPropertiesComp = true;
    }
}

void NetworkManager::Update() {
    if (sceneName != SceneName::VSLobby) return;
    if (waiting) {
        TimeOutCountDown();
        return;
    }
    NetClient* net = Net();
    if (!net || !net->IsConnected() || !net->InRoom() || battleStart) return;
    const NetRoom& room = *net->room();
    if (room.PlayerCount() != room.maxPlayers) return;
    if (net->IsMasterClient()) {
        if (!masterPropertiesComp) return;
        // Set before anything else, or the next frame would spend another life and load again.
        battleStart = true;
        PostExecute();
        net->LoadLevel(SceneName::VSBattle);
    } else if (gestPropertiesComp) {
        // The guest requests no level itself; the scene follows the master client's.
        battleStart = true;
        PostExecute();
    }
}

void NetworkManager::PostExecute() {
    SendAnalyticsEvent(world(), AnalyticsConst::KEY_034);
    LifeClock(world(), SceneName::VSLobby).LifeReduce();
    if (VsMatchmakingView* view = View()) view->ShowLoading(false);
}

void NetworkManager::TimeOutCountDown() {
    if (!waiting) return;
    timeLimit -= world().time().deltaTime();
    // The cast drops the fraction, so the wait ends as soon as less than one second is left: 1.0
    // still counts as 1, while 0.9 becomes 0.
    if (static_cast<int>(timeLimit) > 0) return;
    TimeOutCountDownStop();
    if (VsMatchmakingView* view = View()) {
        view->ShowLoading(false);
        view->PlayLobbyBGM();
    }
    if (NetClient* net = Net(); net && net->InRoom()) net->LeaveRoom();
}

void NetworkManager::TimeOutCountDownStop() {
    waiting = false;
    if (VsMatchmakingView* view = View()) view->ShowCancelButton(false);
}

void NetworkManager::ConnectCancel() {
    if (VsMatchmakingView* view = View()) {
        view->ShowLoading(false);
        view->PlayLobbyBGM();
    }
    NetClient* net = Net();
    if (!ConnectedToService()) return;
    TimeOutCountDownStop();
    // In a room the disconnect follows from OnLeftRoom; outside one it has to be asked for
    // directly.
    if (net->InRoom()) {
        net->LeaveRoom();
    } else {
        net->Disconnect();
    }
}

}  // namespace ew
