#pragma once
// The unlock evaluator: compares the saved progress counters with each locked catalogue entry's
// point, marks what was reached in the store, writes it and returns the entries newly unlocked.
#include <string>
#include <vector>

#include "progression/CloakCharacter.h"
#include "progression/Mode.h"

namespace ew {

class World;

class Unlock {
public:
    // The two check kinds: after a clear or a versus result, and after a login bonus character.
    static inline const std::string PLAY = "Play";
    static inline const std::string LOGIN_BONUS = "LoginBonus";

    Unlock(World& world, std::string type);

    // Unlocks every locked character whose counter reached its point (login days only in a
    // "LoginBonus" check; bought characters never), sends one event per unlock where its table has
    // one, stores the whole list, writes the store, and returns the new ones in catalogue order.
    std::vector<CloakCharacter> UnlockCheck();
    // The same for modes (stages reached only, no events).
    std::vector<Mode> UnlockCheckMode();

    // The event token an unlock of unlockType sends for value (the counter for types 1-3, the
    // character's point for 4 and 6); nullptr when it sends none.
    static const std::string* UnlockEvent(int unlockType, int value);

    std::string checkType;

private:
    World& world_;
};

}  // namespace ew
