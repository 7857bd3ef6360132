#pragma once
// Every tag the game's code looks up, spelt as the scenes, prefabs and generated parts carry them.
// Code compares tags only through these names; the asset-contract test checks that every tag a
// scene or prefab uses is listed in kAllTags.
#include <array>
#include <string_view>

namespace ew::Tag {

inline constexpr std::string_view Untagged = "Untagged";
// Cameras, controllers and managers.
inline constexpr std::string_view MainCamera = "MainCamera";
inline constexpr std::string_view GameManager = "GameManager";
inline constexpr std::string_view NetworkManager = "NetworkManager";
inline constexpr std::string_view StageSelect = "StageSelect";
inline constexpr std::string_view Fade = "Fade";
inline constexpr std::string_view CoinImg = "CoinImg";
inline constexpr std::string_view BonusPanel = "BonusPanel";
// The stage and the walker.
inline constexpr std::string_view Stage = "Stage";
inline constexpr std::string_view PlayerDummy = "PlayerDummy";
inline constexpr std::string_view ResultPlayerDummy = "ResultPlayerDummy";
inline constexpr std::string_view PlayerBody = "PlayerBody";
inline constexpr std::string_view Player = "Player";
inline constexpr std::string_view Goal = "Goal";
inline constexpr std::string_view GoalFront = "GoalFront";
inline constexpr std::string_view Floor = "Floor";
inline constexpr std::string_view Trap = "Trap";
inline constexpr std::string_view Wepon = "Wepon";
// What a tap sets on fire.
inline constexpr std::string_view FireBlock = "FireBlock";
inline constexpr std::string_view IceBlock = "IceBlock";
inline constexpr std::string_view FireBlockSpread = "FireBlockSpread";
inline constexpr std::string_view InteriorCanFire = "InteriorCanFire";
inline constexpr std::string_view FirePlace = "FirePlace";
inline constexpr std::string_view Candle = "Candle";
inline constexpr std::string_view Bomb = "Bomb";
inline constexpr std::string_view Rocket = "Rocket";
// Other stage objects.
inline constexpr std::string_view NoFireBlock = "NoFireBlock";
inline constexpr std::string_view Laser = "Laser";
inline constexpr std::string_view Interior = "Interior";
// A lit fireplace's volume: not a tap target (a tap never hits a volume), but red slimes head for it.
inline constexpr std::string_view FirePlaceVolume = "FirePlaceVolume";
// Enemies.
inline constexpr std::string_view Enemy = "Enemy";
inline constexpr std::string_view EnemyBody = "EnemyBody";
inline constexpr std::string_view EnemyMove = "EnemyMove";
inline constexpr std::string_view EnemyMoveBody = "EnemyMoveBody";
// Versus: the entry stand, the finish, the result stage's two sides and the walkers placed there.
inline constexpr std::string_view VS = "VS";
inline constexpr std::string_view Finish = "Finish";
inline constexpr std::string_view ResultPlayerDummy2 = "ResultPlayerDummy2";
inline constexpr std::string_view ResultPlayer1 = "ResultPlayer1";
inline constexpr std::string_view ResultPlayer2 = "ResultPlayer2";
// The result stage's copies of the walkers until their side's trigger tags them.
inline constexpr std::string_view Respawn = "Respawn";
// A coin label that counts up with sounds.
inline constexpr std::string_view SUM = "SUM";

// clang-format off
inline constexpr std::array kAllTags = {
    Untagged,      MainCamera,    GameManager,     NetworkManager,  StageSelect,       Fade,
    CoinImg,       BonusPanel,    Stage,           PlayerDummy,     ResultPlayerDummy, PlayerBody,
    Player,        Goal,          GoalFront,       Floor,           Trap,              Wepon,
    FireBlock,     IceBlock,      FireBlockSpread, InteriorCanFire, FirePlace,         Candle,
    Bomb,          Rocket,        NoFireBlock,     Laser,           Interior,          Enemy,
    EnemyBody,     EnemyMove,     EnemyMoveBody,   VS,              Finish,            ResultPlayerDummy2,
    ResultPlayer1, ResultPlayer2, Respawn,         SUM,             FirePlaceVolume};
// clang-format on

}  // namespace ew::Tag
