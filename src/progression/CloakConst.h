#pragma once
// The closet's music.
#include <string>

namespace ew {

class CloakConst {
public:
    static inline const std::string CLOAK_BGM = "BGM_Cloak";
    static constexpr float CLOAK_BGM_VOLUME = 0.4f;
};

}  // namespace ew
