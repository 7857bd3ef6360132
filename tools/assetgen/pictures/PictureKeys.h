#pragma once
// The catalogue keys and labels of the pictures. Per-character pictures are named after the
// character, per-tier pictures after the tier name, mode pictures after the mode name and the
// login-bonus pictures after their BonusImage value; a label loads each set in index order.
#include <string>

namespace ew::assetgen::picture_keys {

inline constexpr const char* kPortraitLabel = "CharacterPortrait";  // by character number
inline constexpr const char* kStandLabel = "CharacterStand";        // full figures, by character number
inline constexpr const char* kRarityLabel = "Rarity";               // strips, by tier
inline constexpr const char* kLockBackLabel = "LockBack";           // lock panel backgrounds, by tier
inline constexpr const char* kUnlockBackLabel = "UnlockBack";       // by tier, then the modes' one
inline constexpr const char* kModeLabel = "Mode";                   // by mode number
inline constexpr const char* kBonusLabel = "BonusImage";            // the 23 cell pictures
inline constexpr const char* kBonusWindowLabel = "BonusWindow";     // by bonus type
inline constexpr const char* kIconLabel = "Icon";
inline constexpr const char* kUiLabel = "UI";
inline constexpr const char* kAppIconKey = "Picture/AppIcon";

inline std::string Portrait(const std::string& character) {
    return "Picture/Portrait/" + character;
}
inline std::string Stand(const std::string& character) {
    return "Picture/Stand/" + character;
}
inline std::string Rarity(const std::string& tier) {
    return "Picture/Rarity/" + tier;
}
inline std::string LockBack(const std::string& tier) {
    return "Picture/LockBack/" + tier;
}
inline std::string UnlockBack(const std::string& tierOrMode) {
    return "Picture/UnlockBack/" + tierOrMode;
}
inline constexpr const char* kUnlockBackModes = "MODE";  // the fifth unlock-panel background
inline std::string Mode(const std::string& mode) {
    return "Picture/Mode/" + mode;
}
inline std::string Bonus(const std::string& bonusImage) {
    return "Picture/Bonus/" + bonusImage;
}
inline std::string BonusWindow(const std::string& bonusType) {
    return "Picture/BonusWindow/" + bonusType;
}
inline std::string Icon(const std::string& name) {
    return "Picture/Icon/" + name;
}
inline std::string Ui(const std::string& name) {
    return "Picture/UI/" + name;
}

}  // namespace ew::assetgen::picture_keys
