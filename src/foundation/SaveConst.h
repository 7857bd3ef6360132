/*
 * Names the entries of the save store in one place, so that the code writing a value and the code
 * reading it use the same key. The strings themselves go into the save file: after a change to
 * one, a value saved under the old string is no longer found and readers get their default.
 */
#pragma once
// The save store's key names; each stored key string is the constant's name without "KEY_".
// The value kinds and the defaults readers pass are those documented with SaveData.
#include <string>

namespace ew {

// The strings must be non-empty and differ from one another, as the store throws on an empty key
// and two equal ones would overwrite each other's value. The store keeps every value as text, so
// reading with GetInt what is not a whole number gives 0, not the default.
class SaveConst {
public:
    static inline const std::string KEY_CHARACTER = "CHARACTER";
    static inline const std::string KEY_MODE = "MODE";
    // The spelling is part of the stored key; correcting the string would lose values already
    // saved.
    static inline const std::string KEY_BGM_VOLUME_DEFULT = "BGM_VOLUME_DEFULT";
    static inline const std::string KEY_SE_VOLUME_DEFULT = "SE_VOLUME_DEFULT";
    static inline const std::string KEY_VOICE_VOLUME_DEFULT = "VOICE_VOLUME_DEFULT";
    static inline const std::string KEY_BGM_VOLUME = "BGM_VOLUME";
    static inline const std::string KEY_SE_VOLUME = "SE_VOLUME";
    static inline const std::string KEY_VOICE_VOLUME = "VOICE_VOLUME";
    static inline const std::string KEY_TUTORIAL_CLASSIC = "TUTORIAL_CLASSIC";
    // Begins with the whole of the key above, which is harmless because the store compares
    // complete keys.
    static inline const std::string KEY_TUTORIAL_CLASSIC_CLEAR_DAY = "TUTORIAL_CLASSIC_CLEAR_DAY";
    static inline const std::string KEY_FIRST_CLASSIC = "FIRST_CLASSIC";
    static inline const std::string KEY_STAGE = "STAGE";
    static inline const std::string KEY_SCENE = "SCENE";
    static inline const std::string KEY_REACH_SCENE = "REACH_SCENE";
    static inline const std::string KEY_REACH_STAGE = "REACH_STAGE";
    static inline const std::string KEY_LIFE = "LIFE";
    static inline const std::string KEY_TIME = "TIME";
    static inline const std::string KEY_COIN = "COIN";
    static inline const std::string KEY_TOTAL_COIN = "TOTAL_COIN";
    static inline const std::string KEY_CLEAR_COUNT = "CLEAR_COUNT";
    static inline const std::string KEY_LAST_GET_DATE = "LAST_GET_DATE";
    static inline const std::string KEY_TOTAL_LOGIN_DAY = "TOTAL_LOGIN_DAY";
    static inline const std::string KEY_START_DAY = "START_DAY";
    static inline const std::string KEY_FIRST_CLOAK = "FIRST_CLOAK";
    static inline const std::string KEY_CLOAK = "CLOAK";
    static inline const std::string KEY_RED_PORTION = "RED_PORTION";
    static inline const std::string KEY_BLUE_PORTION = "BLUE_PORTION";
    static inline const std::string KEY_FIRST_VS = "FIRST_VS";
    static inline const std::string KEY_VSLIFE = "VSLIFE";
    static inline const std::string KEY_VSTIME = "VSTIME";
    static inline const std::string KEY_VSENTRY = "VSENTRY";
    static inline const std::string KEY_VSWIN = "VSWIN";
    static inline const std::string KEY_SCORE = "SCORE";
    static inline const std::string KEY_PNAME = "PNAME";
    static inline const std::string KEY_PID = "PID";
};

}  // namespace ew
