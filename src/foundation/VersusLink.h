#pragma once
// What the walker and the tap dispatcher ask of the versus mode: whether a walker plays over the
// network and belongs to this device, the player's entry and goal states, and the battle's
// reload, leave-room and cancel buttons. The versus mode provides it through
// ServiceOf<VersusLink> (platform/core/ServiceSlot.h); the default is never networked and does
// nothing.
namespace ew {

class GameObject;

class VersusLink {
public:
    virtual ~VersusLink() = default;

    // The walker's side.
    virtual bool IsNetworked(const GameObject& /*walker*/) const { return false; }
    virtual bool IsMine(const GameObject& /*walker*/) const { return false; }
    virtual void SetPlayerEntryState(bool /*isEntry*/) {}
    virtual void SetPlayerGoalState(bool /*isGoal*/) {}

    // The dispatcher's buttons.
    virtual void VsBattleReload() {}
    virtual void LeaveRoom() {}
    virtual void ConnectCancel(GameObject& /*networkManager*/) {}
};

}  // namespace ew
