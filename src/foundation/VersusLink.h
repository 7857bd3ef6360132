#pragma once
// What the walker and the tap dispatcher ask of the versus mode: whether a walker plays over the
// network and belongs to this device, the player's entry and goal states, the remote calls on a
// walker, the ghost display of the other player's walker, whether the race runs, and the
// battle's reload, leave-room and cancel buttons. The versus mode provides it through
// ServiceOf<VersusLink> (platform/core/ServiceSlot.h); the default is never networked and does
// nothing.
#include <functional>
#include <string>
#include <string_view>

namespace ew {

class GameObject;

class VersusLink {
public:
    virtual ~VersusLink() = default;

    // The walker's side.
    virtual bool IsNetworked(const GameObject& /*walker*/) const { return false; }
    virtual bool IsMine(const GameObject& /*walker*/) const { return false; }
    // A networked object of the room (the result stage's copies), which publishes no player state.
    virtual bool IsRoomObject(const GameObject& /*walker*/) const { return false; }
    virtual void SetPlayerEntryState(bool /*isEntry*/) {}
    virtual void SetPlayerGoalState(bool /*isGoal*/) {}
    // The other player's walker becomes a ghost on this device.
    virtual void GhostScriptsOn(GameObject& /*walker*/) {}
    // Runs handler on this walker's copies on every device when method is called remotely.
    // NOLINTBEGIN(performance-unnecessary-value-param): a provider keeps the method and the handler
    virtual void AddRemoteCall(GameObject& /*walker*/, std::string /*method*/,
                               std::function<void()> /*handler*/) {}
    // NOLINTEND(performance-unnecessary-value-param)
    virtual void RemoteCall(GameObject& /*walker*/, std::string_view /*method*/) {}
    // Removes the walker here and on the other devices.
    virtual void DestroyNetworked(GameObject& /*walker*/) {}
    // The battle's race is running (its Play state): the goal floor turns the walker to the goal.
    virtual bool RaceRunning() const { return false; }

    // The dispatcher's buttons.
    virtual void VsBattleReload() {}
    virtual void LeaveRoom() {}
    virtual void ConnectCancel(GameObject& /*networkManager*/) {}
};

}  // namespace ew
