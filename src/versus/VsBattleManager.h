#pragma once
// The controller of the "VSBattle" scene, a race of the room's two players through copies of the
// same stage. Each device builds the stage the room's "sn" names, makes its own walker as a
// networked object (this controller is the client's object factory: it builds the characters of
// the loader's charaAll) and sees the other's as a ghost. Both walkers walk onto the "VS" stand;
// when both players' "en" is true a count-down of 5..1 runs, the start platform opens, and the
// stage timer runs on the network clock, so both devices count the same seconds. Who is at the
// goal is read from the players' "go" properties: one player there decides the race for that
// player, both at once is a draw, and a time-over with nobody there is a draw. A dead walker is
// faded out, the stage built anew and a new walker made, while the timer keeps running.
//
// The end (VsBattleResult.cpp): the score, entries and wins saved once, a life bonus on a win,
// the result stage where the master client's copies of both walkers cheer or cry by remote call on
// both devices, the lit side the winner's, the result music, the unlock panels, the banner, the
// rewarded point, and the return to the lobby when the room is left.
//
// Networking notifications set flags (entryFlg, goalFlg, resultType); the per-frame step
// (LateUpdate, after every other update) acts on them by state.
#include <string>
#include <utility>
#include <vector>

#include "platform/ads/AdService.h"
#include "platform/assets/AssetHandle.h"
#include "platform/assets/AssetRequest.h"
#include "platform/core/Component.h"
#include "platform/core/ComponentRegistry.h"
#include "platform/core/Object.h"
#include "platform/core/SceneFile.h"
#include "platform/core/Task.h"
#include "platform/net/NetListener.h"
#include "platform/net/NetObjectFactory.h"
#include "platform/net/wire/WireProtocol.h"
#include "platform/render/Material.h"

namespace ew {

class Camera;
class GameOver;
class NetClient;
class OverridePostProcess;
class ParticleSystem;
class PlayerManager;
class TapManager;
class Text;
class UiImage;

class VsBattleManager : public Component, public NetObjectFactory, public NetListener {
public:
    enum class State { Stay = 0, Ready = 1, Play = 2, GameClear = 3, GameOver = 4, TimeOver = 5 };
    enum class Result { Win = 0, Lose = 1, Draw = 2 };

    // --- set by the code --------------------------------------------------------------------
    State state = State::Stay;
    Result resultType = Result::Win;
    wire::Properties properties;
    int stageNo = 0;
    double entryTimeLimit = 6.0;
    short entryTimeLeft = 0;
    double timeLimit = 0;
    double pStartTime = 0;
    short timeLeft = 0;
    int myScore = 0;
    int myEntryNum = 0;
    int myWinNum = 0;
    bool redTextFlg = true;
    bool goalFlg = false;
    bool entryFlg = false;
    bool isEntryResultPlayer = false;
    bool reloadNow = false;
    bool masterSwitcheFlg = false;
    bool isUnlockOK = false;
    // Life bonus weights in their order: 1 life 60, 3 lives 30, 5 lives 10.
    std::vector<std::pair<int, float>> lifeDropDict;
    Handle<GameObject> tapObject;
    Handle<GameObject> player;
    Handle<PlayerManager> playerManager;
    Handle<GameObject> playerDummyObj;
    Handle<ew::GameOver> fadeScript;

    // --- scene data ----------------------------------------------------------------------------
    Handle<Camera> mainCamera;
    std::vector<AssetRef> stageArr;
    std::vector<double> stageTime;
    std::vector<AssetRef> stageMaterial;  // the floors: 0 on the master client, 1 on the guest
    LayerMask stageLayer;
    Handle<UiImage> gameOverUI;
    Handle<Text> entryTimerText;
    Handle<Text> timerText;
    Handle<GameObject> mainUI;
    Handle<GameObject> mainUITimer;
    Handle<GameObject> mainUIFire;
    Handle<GameObject> fireUI;
    Handle<GameObject> vsCountUI;
    Handle<GameObject> vsCountDwonUI;
    Handle<GameObject> vsCountGoUI;
    Handle<GameObject> reloadButton;
    Handle<GameObject> tapManager;
    AssetRef effectFire;
    Handle<GameObject> effectFireUI;
    AssetRef effectFireUI2;
    AssetRef effectPaper;
    Handle<OverridePostProcess> screenEffect;
    Handle<GameObject> resultCamera;
    Handle<Text> resultText;
    // NOLINTBEGIN(readability-identifier-naming): the design's field names
    Handle<Text> ScoreText;
    Handle<GameObject> rewardsScoreUI;
    Handle<Text> winBonusText;
    Handle<GameObject> vsResultUI;
    Handle<GameObject> DirectionalLight;
    Handle<GameObject> LeftLight;
    Handle<GameObject> RightLight;
    // NOLINTEND(readability-identifier-naming)

    static void DescribeFields(FieldList<VsBattleManager>& f);

    VsBattleManager();
    ~VsBattleManager() override;

    void Awake() override;
    void Start() override;
    void LateUpdate() override;
    void OnDestroy() override;

    // --- the battle -----------------------------------------------------------------------
    Task StageLoad(int no);
    void StageDelete();
    void StageInit();
    void InitializeDicts();
    void PlayerSet();
    void PlayerGet();
    void Stay();
    void Ready();
    void GameStart();
    void GameClear();
    void GameOver();
    void TimeOver();
    void EntryCountDown();
    void CountDown();
    void TapFire();
    void ReloadPush();
    Task Reload();
    float AlphaGet() const;

    // NetObjectFactory: the characters of the loader's charaAll, by their name.
    GameObject* Create(std::string_view prefab, const Vec3& position, const Quat& rotation) override;
    void Destroy(GameObject& object) override;

    // NetListener
    void OnPlayerPropertiesUpdate(const NetPlayer& target, const wire::Properties& changed) override;
    void OnMasterClientSwitched(const NetPlayer& newMaster) override;
    void OnLeftRoom() override;

    // --- the end (VsBattleResult.cpp) --------------------------------------------------------
    void ResultPlayerSet();
    void WinLoseDraw();
    void LifeBounus();
    int Choose();
    void SaveGameData();
    void SendResultAnimation(int winner);
    void ShowBannerAd();
    void OnAdsDidFinish(const std::string& placementId, AdService::ShowResult result);
    // The life bonus of the last win (0: none), shown in winBonusText.
    int LifeBonusGranted() const { return lifeBonus_; }

private:
    NetClient* Net() const;
    TapManager* Taps() const;
    bool IsMasterClient() const;
    // The outcome from the room's players' "en" and "go" (the rules atop this file).
    void EvaluatePlayers();
    // Removes the own walker here and on the other device.
    void RemoveOwnWalker();
    Task BattleStart();
    Task ReloadAfter(double seconds);
    Task AfterSeconds(double seconds, void (VsBattleManager::*step)());
    void PlayBattleMusic();
    void SpawnEffect(const AssetRef& ref, const Vec3& position, const Quat& rotation, Transform* parent,
                     Handle<GameObject>* out, Handle<ParticleSystem>* particle);

    Task ResultOpen();
    Task WinAudio();
    Task LoseAudio();
    Task DrawAudio();
    Task Unlock(std::vector<int> charNos);
    void ShowResultChild(int position);

    AssetRequest<Prefab> stageRequest_;
    std::vector<AssetRequest<Material>> materialRequests_;
    bool stageBuilt_ = false;
    // A respawn is under way from the death until the new walker is in place: the Ready step
    // waits for it as well as for the fade.
    bool respawnPending_ = false;
    bool rewardPaid_ = false;
    int lifeBonus_ = 0;
    int adListener_ = 0;
    Handle<GameObject> tapfire;
    Handle<ParticleSystem> tapfireParticle;
    Handle<GameObject> effectAddFire;
    Handle<GameObject> paper;
    Handle<ParticleSystem> paperParticle;
};

}  // namespace ew
