#pragma once
// The character catalogue: parallel tables indexed by character number, and the rarity tier names
// indexed by `_RealityNo`. Unlock types: 1 stages reached, 2 versus entries, 3 versus wins,
// 4 versus score, 5 bought with coins (the point is the price), 6 total login days.
#include <array>
#include <string>

namespace ew {

class CharacterConst {
public:
    static inline const std::array<std::string, 36> _CharaName{
        "Anthony", "Logan",  "Cameron", "Nathan", "Dolly",   "Eva",   "Curtis",   "Abel",  "Lindsey",
        "Ralph",   "Owen",   "Gloria",  "Oliver", "Emma",    "Kevin", "Philippe", "Jane",  "Claire",
        "Lara",    "Henry",  "Bradley", "Karly",  "Dr.Good", "Mika",  "Daniel",   "Cilla", "Wesley",
        "Martha",  "Pauwel", "Denise",  "Scot",   "Suzu",    "Gerda", "Bona",     "Ignis", "Edward",
    };
    static constexpr std::array<int, 36> _RealityNo{
        0, 0, 0, 0, 0, 0, 1, 1, 1, 2, 2, 3,  // stages reached
        0, 1, 2, 3,                          // versus entries
        0, 1, 2, 3,                          // versus wins
        1, 2, 2, 3,                          // versus score
        2, 2, 3, 3,                          // coins
        1, 2, 2, 3, 1, 2, 2, 3,              // login days
    };
    static constexpr std::array<int, 36> _UnlockType{
        1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1,  //
        2, 2, 2, 2,                          //
        3, 3, 3, 3,                          //
        4, 4, 4, 4,                          //
        5, 5, 5, 5,                          //
        6, 6, 6, 6, 6, 6, 6, 6,              //
    };
    static constexpr std::array<int, 36> _UnlockPoint{
        0,    10,    20,    30,    40, 50, 60, 70, 80, 90, 95, 100,  //
        100,  300,   500,   1000,                                    //
        50,   100,   300,   500,                                     //
        100,  300,   500,   1000,                                    //
        8000, 23000, 40000, 50000,                                   //
        7,    14,    24,    30,    37, 44, 54, 60,                   //
    };
    static inline const std::array<std::string, 4> _RealityName{"common", "rare", "unique", "legendary"};
};

}  // namespace ew
