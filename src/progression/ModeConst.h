#pragma once
// The mode catalogue: parallel tables indexed by mode number; every mode unlocks by stages reached.
#include <array>
#include <string>

namespace ew {

class ModeConst {
public:
    static inline const std::array<std::string, 3> _ModeName{"CLASSIC", "CLOSET", "VS"};
    static constexpr std::array<int, 3> _UnlockType{1, 1, 1};
    static constexpr std::array<int, 3> _UnlockPoint{0, 10, 50};
};

}  // namespace ew
