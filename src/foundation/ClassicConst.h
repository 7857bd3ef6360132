#pragma once
// The Classic mode's tuning and vocabulary: level bounds, coin rates, the tables keyed by stage,
// the sound names with their volumes, the login bonus calendar and the backdrop room per stage.
// The tables keyed by stage are ordered: their readers stop at the first entry whose key passes,
// so the order is part of the data.
#include <array>
#include <cstddef>
#include <optional>
#include <string>
#include <utility>

namespace ew {

class ClassicConst {
    // One login bonus row: bonus type (0 coins, 1 red potions, 2 blue potions, 3 a character) and
    // amount (for a character: the login day that unlocks it).
    using BonusRow = std::array<int, 2>;

    // The two 30-day calendars LOGIN_BONUS is built from.
    static constexpr std::array<BonusRow, 30> LOGIN_BONUS_CALENDAR_A{{
        {0, 100}, {0, 300},  {1, 1}, {0, 500}, {1, 3}, {0, 300},  {3, 7},     {1, 5},  {0, 1000}, {2, 1},
        {0, 300}, {0, 2000}, {2, 3}, {3, 14},  {2, 5}, {0, 5000}, {2, 3},     {1, 3},  {0, 300},  {1, 3},
        {0, 500}, {0, 1000}, {1, 5}, {3, 24},  {2, 5}, {0, 500},  {0, 10000}, {2, 10}, {1, 10},   {3, 30},
    }};
    static constexpr std::array<BonusRow, 30> LOGIN_BONUS_CALENDAR_C{{
        {0, 100}, {0, 300}, {1, 1}, {2, 3},   {1, 3}, {0, 300},  {0, 100}, {1, 5},  {0, 1000}, {2, 1},
        {1, 3},   {0, 500}, {2, 3}, {0, 100}, {2, 5}, {0, 5000}, {2, 3},   {1, 3},  {0, 300},  {1, 3},
        {0, 500}, {2, 3},   {1, 5}, {0, 300}, {2, 5}, {0, 1000}, {0, 300}, {2, 10}, {1, 10},   {0, 10000},
    }};
    // Days 31-60 repeat calendar A with these character amounts in place of the first month's.
    static constexpr std::array<std::pair<int, int>, 4> LOGIN_BONUS_SECOND_MONTH_CHARA{
        {{7, 37}, {14, 44}, {24, 54}, {30, 60}}};
    static constexpr int LOGIN_BONUS_CHARA_TYPE = 3;

    static constexpr std::array<int, 5> LEVEL_RATES{1, 10, 15, 20, 25};

public:
    static constexpr int MAX_LIFE = 5;
    static constexpr int FIRST_BONUS = 5;
    static constexpr int CLEAR_BONUS = 5;
    static constexpr int RESPAWN_TIME = 10;

    // Upper shown stage number of each level, Beginner to Expert.
    static constexpr std::array<int, 5> LEVEL_CEPARATE{20, 40, 60, 80, 100};
    // Steps of ten stages: the keys of the sky table.
    static constexpr std::array<int, 10> LEVEL_CEPARATE_2{10, 20, 30, 40, 50, 60, 70, 80, 90, 100};

    static constexpr int LOGIN_BONUS_PANEL_NUM = 15;
    // Row d - 1 holds login day d: days 1-30 calendar A, 31-60 calendar A with the second month's
    // character amounts, 61-90, 91-120, 121-150 and 151-180 calendar C.
    static constexpr std::array<BonusRow, 180> LOGIN_BONUS = [] {
        std::array<BonusRow, 180> rows{};
        for (std::size_t day = 0; day < rows.size(); ++day) {
            const std::size_t month = day / 30;
            const std::size_t dayInMonth = day % 30;
            BonusRow row =
                month < 2 ? LOGIN_BONUS_CALENDAR_A[dayInMonth] : LOGIN_BONUS_CALENDAR_C[dayInMonth];
            if (month == 1 && row[0] == LOGIN_BONUS_CHARA_TYPE) {
                for (const auto& [first, second] : LOGIN_BONUS_SECOND_MONTH_CHARA)
                    if (row[1] == first) row[1] = second;
            }
            rows[day] = row;
        }
        return rows;
    }();

    static constexpr std::array<int, 1> STAGE_BASE_TUTORIAL_ARR{0};
    // Backdrop room per stage index; its length is the number of stages.
    static constexpr std::array<int, 100> STAGE_BASE_ARR{
        0, 0, 5, 0, 2, 0, 6, 0, 0, 0, 0, 0, 0, 0, 2, 0, 0, 0, 0, 0,  //
        0, 0, 0, 1, 1, 0, 0, 0, 0, 0, 0, 2, 2, 0, 0, 1, 0, 0, 0, 0,  //
        0, 0, 0, 0, 1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1, 2, 0, 0,  //
        0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 2, 0, 0, 0,  //
        0, 0, 0, 0, 0, 0, 1, 2, 0, 0, 0, 0, 0, 0, 0, 3, 4, 0, 4, 4,
    };

    // Level bound -> floor material index.
    static constexpr std::array<std::pair<int, int>, 5> floorMaterialDic = [] {
        std::array<std::pair<int, int>, 5> dic{};
        for (std::size_t i = 0; i < dic.size(); ++i) dic[i] = {LEVEL_CEPARATE[i], static_cast<int>(i)};
        return dic;
    }();
    // Ten-stage bound -> sky material index.
    static constexpr std::array<std::pair<int, int>, 10> skyMaterialDic = [] {
        std::array<std::pair<int, int>, 10> dic{};
        for (std::size_t i = 0; i < dic.size(); ++i) dic[i] = {LEVEL_CEPARATE_2[i], static_cast<int>(i)};
        return dic;
    }();
    // Level bound -> coin rate; Beginner pays 1, not 5.
    static constexpr std::array<std::pair<int, int>, 5> levelRateDic = [] {
        std::array<std::pair<int, int>, 5> dic{};
        for (std::size_t i = 0; i < dic.size(); ++i) dic[i] = {LEVEL_CEPARATE[i], LEVEL_RATES[i]};
        return dic;
    }();
    // Level bound -> stage music.
    static inline const std::array<std::pair<int, std::string>, 5> audioBgmDic{{
        {LEVEL_CEPARATE[0], "BGM_Beginner"},
        {LEVEL_CEPARATE[1], "BGM_Easy"},
        {LEVEL_CEPARATE[2], "BGM_Normal"},
        {LEVEL_CEPARATE[3], "BGM_Hard"},
        {LEVEL_CEPARATE[4], "BGM_Expert"},
    }};
    // Volume of the track at the same position in audioBgmDic.
    static constexpr std::array<float, 5> audioBgmDicVolume{0.15f, 0.15f, 0.15f, 0.15f, 0.15f};

    static inline const std::string HOME_BGM = "BGM_Home";
    static constexpr float HOME_BGM_VOLUME = 0.4f;
    static inline const std::string TAP_FIRE_SE = "SE_TapFire";
    static constexpr float TAP_FIRE_SE_VOLUME = 0.8f;
    static inline const std::string TAP_BUTTON_NEGATIVE_SE = "SE_TapButton_Negative";
    static constexpr float TAP_BUTTON_NEGATIVE_SE_VOLUME = 0.5f;
    static inline const std::string TAP_BUTTON_POSITIVE_SE = "SE_TapButton_Positive";
    static constexpr float TAP_BUTTON_POSITIVE_SE_VOLUME = 0.5f;
    static inline const std::string TAP_BUTTON_CLOSE_SE = "SE_CloseAndReturn";
    static constexpr float TAP_BUTTON_CLOSE_SE_VOLUME = 0.5f;
    static inline const std::string POP_UP_SE = "SE_PopUP";
    static constexpr float POP_UP_SE_VOLUME = 0.2f;
    static inline const std::string LOCK_SE = "SE_Lock";
    static constexpr float LOCK_SE_VOLUME = 0.2f;
    static inline const std::string DIE_SE = "SE_Die";
    static constexpr float DIE_SE_VOLUME = 1.0f;
    static inline const std::string WALKSTEP_SE = "SE_Footsteps";
    static constexpr float WALKSTEP_SE_VOLUME = 0.25f;
    static inline const std::string ALERT_SE = "SE_Alert";
    static constexpr float ALERT_SE_VOLUME = 0.7f;
    static inline const std::string COIN_SE = "SE_Coins";
    static constexpr float COIN_SE_VOLUME = 0.4f;
    static inline const std::string COUNTUP_SE = "SE_CountUP";
    static constexpr float COUNTUP_SE_VOLUME = 0.1f;
    static inline const std::string RESULT_SE = "SE_Result";
    static constexpr float RESULT_SE_VOLUME = 0.35f;

    // --- first-match readers of the ordered tables -----------------------------------------------
    struct BgmTrack {
        std::string name;
        float volume = 0;
    };
    // Value of the first floorMaterialDic entry whose key is greater than the stage index; 0 if none.
    static int FloorMaterialIndex(int stageNo);
    // Value of the first skyMaterialDic entry whose key is greater than the stage index; 0 if none.
    static int SkyMaterialIndex(int stageNo);
    // Value of the first levelRateDic entry whose key is not less than the one-based number of the
    // cleared stage; nothing past the table (the caller keeps its rate).
    static std::optional<int> LevelRate(int clearedStageNumber);
    // Track of the first audioBgmDic entry whose key is greater than the stage index, with the volume
    // at the same position; the empty name at volume 0 if none.
    static BgmTrack StageBgm(int stageNo);
};

}  // namespace ew
