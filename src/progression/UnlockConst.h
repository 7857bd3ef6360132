#pragma once
// Gates of the home screen's buttons, compared with the classic stages reached: a button works when
// stages reached >= its point; -1 is always open. Also the effect of an unlock announcement.
#include <string>

namespace ew {

class UnlockConst {
public:
    static constexpr int ClassicPoint = -1;
    static constexpr int VsPoint = 50;
    static constexpr int CloakPoint = 10;
    static constexpr int BegginerPoint = -1;
    static constexpr int EasyPoint = 20;
    static constexpr int NormalPoint = 40;
    static constexpr int HardPoint = 60;
    static constexpr int ExpertPoint = 80;
    static inline const std::string UNLOCK_SE = "SE_Unlock";
    static constexpr float UNLOCK_SE_VOLUME = 0.3f;
};

}  // namespace ew
