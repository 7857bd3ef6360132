#pragma once
// How far the player is from a counter-unlocked character, as the closet's progress panel shows it:
// the counter of its unlock type, the two labels beside the numbers and the bar's fill.
#include <optional>
#include <string>

namespace ew {

class World;

struct UnlockProgress {
    int counter = 0;
    std::string info1;  // "LV", "VS", "LOGIN"
    std::string info2;  // "CLEAR", "ENTRY", "WIN", "SCORE", "DAY"

    // The counter of unlockType read from the store with its default; nothing for a type without
    // one (bought with coins, or unknown).
    static std::optional<UnlockProgress> Of(World& world, int unlockType);
    // counter / point, full once the counter reaches the point (and for a point of 0 or less).
    static float Fill(int counter, int point);
};

}  // namespace ew
