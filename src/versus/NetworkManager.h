#pragma once
// The device's versus connection and matchmaking: on Connect it plays a waiting tune, connects to
// the relay with the application's version cut to "major.minor.0" (only equal ones meet), joins a
// random open room or creates one of VS_MAX_PLAYER, whose creator picks the battle stage "sn" at
// random, and runs the matchmaking time-out. When the room is full and the stage is known, the
// master client loads "VSBattle" for both; each side then spends one versus life and sends its
// analytics event once. Lives across scene loads, one per World, and provides VersusLink
// (VsNetworkLink) meanwhile. What was seen of a room's
// properties is forgotten when "VSBattle" loads and when another room is entered.
//
// Notifications arrive through NetListener during BeginFrame; the per-frame step (Update) reads
// the flags they set.
#include <memory>
#include <string>

#include "foundation/SingletonComponent.h"
#include "platform/core/ComponentRegistry.h"
#include "platform/net/NetListener.h"

namespace ew {

class NetClient;
class VsMatchmakingView;
class VsNetworkLink;

class NetworkManager : public SingletonComponent<NetworkManager>, public NetListener {
public:
    static constexpr const char* kTypeName = "NetworkManager";
    static inline const std::string STAGE_PROPERTY = "sn";

    bool waiting = false;
    float timeLimit = 0;
    bool masterPropertiesComp = false;
    bool gestPropertiesComp = false;
    bool battleStart = false;
    std::string sceneName;
    bool testEnable = false;  // rooms of one, the battle loaded as soon as the stage is set

    static void DescribeFields(FieldList<NetworkManager>& f);

    NetworkManager();
    ~NetworkManager() override;

    // The version string rooms are matched by: the version cut before its last "." with ".0"
    // appended (1.4.7 gives 1.4.0, 2.1 gives 2.0); a version without a "." gets ".0" appended.
    static std::string ConnectionVersion(const std::string& version);

    void Connect();
    void ConnectCancel();
    void TimeOutCountDown();
    void TimeOutCountDownStop();
    void PostExecute();
    void SceneLoaded(const std::string& scene);

    void Awake() override;
    void OnDestroy() override;
    void Update() override;

    void OnConnectedToMaster() override;
    void OnJoinRandomFailed(JoinFailure why) override;
    void OnCreatedRoom() override;
    void OnJoinedRoom() override;
    void OnPlayerEnteredRoom(const NetPlayer& player) override;
    void OnLeftRoom() override;
    void OnRoomPropertiesUpdate(const wire::Properties& changes) override;

private:
    NetClient* Net() const;
    VsMatchmakingView* View() const;
    bool ConnectedToService() const;

    int sceneListener_ = 0;
    bool inCharge_ = false;
    // The walker's and the buttons' way to the versus mode, provided while this is in charge.
    std::unique_ptr<VsNetworkLink> link_;
};

}  // namespace ew
