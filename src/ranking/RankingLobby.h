#pragma once
// What the ranking tells the screen that asked for a name check: the versus lobby implements it
// on the component that RankingManager::vlm names.
namespace ew {

class RankingLobby {
public:
    virtual ~RankingLobby() = default;
    // The entered name is in no ranking record.
    virtual void EntryPlayerNameOK() = 0;
    // A ranking record already has the name.
    virtual void EntryPlayerNameNG() = 0;
    // The saved name's record belongs to another installation (this device lost its key): the name
    // is no longer this player's. The ranking has cleared the saved name; the lobby asks for a new one.
    virtual void PlayerNameLost() {}
    // The store gave no answer to the name check; nothing was decided and the player may try again.
    virtual void NameCheckFailed() {}
};

}  // namespace ew
