#pragma once
// Versus tuning: room size and stages, lives, scores and the versus sounds. A name list and its
// volume list are parallel: entry i of the volumes belongs to name i.
#include <array>
#include <string>

namespace ew {

class VsConst {
public:
    static constexpr int VS_CONNECT_TIMEOUT = 10;  // seconds
    static constexpr int VS_MAX_PLAYER = 2;
    static constexpr int VS_MAX_STAGE = 3;
    static constexpr int VS_MAX_LIFE = 5;
    static constexpr int VS_WIN_SCORE = 3;
    static constexpr int VS_LOSE_SCORE = 0;
    static constexpr int VS_DRAW_SCORE = 1;
    static constexpr int VS_RESPAWN_TIME = 30;  // minutes per life

    static inline const std::string VS_LOBBY_BGM = "BGM_VS_Lobby";
    static constexpr float VS_LOBBY_BGM_VOLUME = 0.2f;
    static inline const std::array<std::string, 3> VS_WAIT_BGM{"BGM_VS_Waiting1", "BGM_VS_Waiting2",
                                                               "BGM_VS_Waiting3"};
    static constexpr std::array<float, 3> VS_WAIT_BGM_VOLUME{0.4f, 0.3f, 0.3f};
    static inline const std::array<std::string, 7> VS_BATTLE_BGM{
        "BGM_VS_Battle1", "BGM_VS_Battle2", "BGM_VS_Battle3", "BGM_VS_Battle4",
        "BGM_VS_Battle5", "BGM_VS_Battle6", "BGM_Beginner",
    };
    // One value more than there are names: the eighth belongs to no track.
    static constexpr std::array<float, 8> VS_BATTLE_BGM_VOLUME{0.15f, 0.1f,  0.1f,  0.15f,
                                                               0.15f, 0.15f, 0.15f, 0.15f};
    static inline const std::string VS_RESULT_WIN_BGM = "BGM_VS_Result_Win";
    static constexpr float VS_RESULT_WIN_BGM_VOLUME = 0.3f;
    static inline const std::string VS_RESULT_LOSE_BGM = "BGM_VS_Result_Lose";
    static constexpr float VS_RESULT_LOSE_BGM_VOLUME = 0.5f;
    static inline const std::string VS_RESULT_DRAW_BGM = "BGM_VS_Result_Draw";
    static constexpr float VS_RESULT_DRAW_BGM_VOLUME = 0.6f;

    static inline const std::string VS_READY_SE = "SE_Ready";
    static constexpr float VS_READY_SE_VOLUME = 0.5f;
    static inline const std::string VS_GO_SE = "SE_Go";
    static constexpr float VS_GO_SE_VOLUME = 0.3f;
    static inline const std::string VS_WIN_SE = "SE_Win";
    static constexpr float VS_WIN_SE_VOLUME = 0.8f;
    static inline const std::string VS_LOSE_SE = "SE_Lose";
    static constexpr float VS_LOSE_SE_VOLUME = 0.5f;
    static inline const std::string VS_RESULT_WIN_SE = "SE_Result_Win";
    static constexpr float VS_RESULT_WIN_SE_VOLUME = 0.4f;
    static inline const std::string VS_RESULT_LOSE_SE = "SE_Result_Lose";
    static constexpr float VS_RESULT_LOSE_SE_VOLUME = 0.4f;
    static inline const std::string VS_RESULT_DRAW_SE = "SE_Result_Draw";
    static constexpr float VS_RESULT_DRAW_SE_VOLUME = 0.6f;
};

}  // namespace ew
