#pragma once
// The client's notifications. A component (or anything else) implements the ones it needs and
// registers with NetClient::AddListener; every call arrives on the main thread during the frame
// loop (frame step 1). A listening component is removed from the list when it is destroyed.
#include "platform/net/NetRoom.h"

namespace ew {

enum class DisconnectCause {
    ClientRequest,     // Disconnect() was called
    ConnectFailed,     // the relay could not be reached
    ConnectionLost,    // the relay went silent
    ProtocolMismatch,  // the relay speaks another protocol version
    RuleViolation,     // the relay refused a message of this client (a bug on this side)
    RateLimited,
    ServerShutdown,
};

enum class JoinFailure { NoMatchFound, ServerFull };

class NetListener {
public:
    virtual ~NetListener() = default;
    // Connected to the relay and introduced; rooms can be joined or created now.
    virtual void OnConnectedToMaster() {}
    virtual void OnDisconnected(DisconnectCause) {}
    virtual void OnJoinRandomFailed(JoinFailure) {}
    virtual void OnCreateRoomFailed(JoinFailure) {}
    // This client created the room (OnJoinedRoom follows).
    virtual void OnCreatedRoom() {}
    virtual void OnJoinedRoom() {}
    // Left by LeaveRoom, or by the connection's end.
    virtual void OnLeftRoom() {}
    virtual void OnPlayerEnteredRoom(const NetPlayer&) {}
    virtual void OnPlayerLeftRoom(const NetPlayer&) {}
    virtual void OnMasterClientSwitched(const NetPlayer& /*newMaster*/) {}
    // The entries that changed; a removed key comes with a null value.
    virtual void OnRoomPropertiesUpdate(const wire::Properties& /*changed*/) {}
    virtual void OnPlayerPropertiesUpdate(const NetPlayer& /*target*/, const wire::Properties& /*changed*/) {}
};

}  // namespace ew
