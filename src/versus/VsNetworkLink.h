#pragma once
// The versus mode's side of VersusLink over the realtime client: a walker is networked when its
// NetworkView is registered with a connected client; the player's entry and goal states are the
// local player's properties "pl" with "en" or "go"; remote calls go through the walker's view;
// the ghost is the walker's VsPlayer switched on; the battle's buttons reach the VsBattleManager
// of the scene. NetworkManager owns one and provides it while it is in charge.
#include <functional>
#include <string>
#include <string_view>

#include "foundation/VersusLink.h"

namespace ew {

class NetClient;
class NetworkView;
class World;

class VsNetworkLink : public VersusLink {
public:
    static inline const std::string PLAYER_PROPERTY = "pl";
    static inline const std::string ENTRY_PROPERTY = "en";
    static inline const std::string GOAL_PROPERTY = "go";

    explicit VsNetworkLink(World& world) : world_(world) {}

    bool IsNetworked(const GameObject& walker) const override;
    bool IsMine(const GameObject& walker) const override;
    bool IsRoomObject(const GameObject& walker) const override;
    void SetPlayerEntryState(bool isEntry) override;
    void SetPlayerGoalState(bool isGoal) override;
    void GhostScriptsOn(GameObject& walker) override;
    void AddRemoteCall(GameObject& walker, std::string method, std::function<void()> handler) override;
    void RemoteCall(GameObject& walker, std::string_view method) override;
    void DestroyNetworked(GameObject& walker) override;
    bool RaceRunning() const override;

    void VsBattleReload() override;
    void LeaveRoom() override;
    void ConnectCancel(GameObject& networkManager) override;

private:
    NetClient* Net() const;
    // The walker's view while it is registered with a connected client, else nullptr.
    NetworkView* View(const GameObject& walker) const;
    void PublishState(const std::string& key, bool value);

    World& world_;
};

}  // namespace ew
