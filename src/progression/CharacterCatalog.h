#pragma once
// The character and mode catalogues as records built from CharacterConst and ModeConst, and their
// seeding into the save store when the game starts.
#include <vector>

#include "progression/CloakCharacter.h"
#include "progression/Mode.h"

namespace ew {

class World;

class CharacterCatalog {
public:
    // Entry i of the character catalogue; only character 0 starts unlocked. i must be in range.
    static CloakCharacter CharacterEntry(int i);
    // Entry i of the mode catalogue; only mode 0 starts unlocked. i must be in range.
    static Mode ModeEntry(int i);
    static std::vector<CloakCharacter> Characters();
    static std::vector<Mode> Modes();

    // First start (KEY_FIRST_CLASSIC 0): stores both full catalogues, KEY_CLOAK 0 and
    // KEY_FIRST_CLASSIC 1, sends KEY_001 and writes the store. Later starts append the characters a
    // shorter stored list lacks and write the store; a full list is left alone and nothing is
    // written; the mode list is never extended.
    static void Seed(World& world);
};

}  // namespace ew
