#pragma once
// The controller of the "Classic" scene: shows the home menu or builds the stage the player stands
// at, places the walker, waits for the start tap, forwards taps during play, notices the goal and
// deaths, runs the clear sequence and the restart, and writes progress to the save store. The
// tutorial, the ads and the unlock announcement are reached as services of the world
// (TutorialHold, AdService, UnlockAnnouncement), which do nothing until they are provided.
#include <memory>
#include <string>

#include "classic/ClearAward.h"
#include "platform/ads/AdService.h"
#include "platform/core/ClassWide.h"
#include "platform/core/Component.h"
#include "platform/core/ComponentRegistry.h"
#include "platform/core/Object.h"
#include "platform/core/Task.h"

namespace ew {

class Camera;
class GameObject;
class GameOver;
class Load;
class ParticleSystem;
class PlayerManager;
class TapManager;
class Text;
class UiImage;

class GameManager : public Component {
public:
    enum class State { Stay = 0, Ready = 1, Play = 2, GameClear = 3, GameOver = 4 };
    enum class RewardType { Coin = 0 };

    // Class-wide: the Classic state and the walker of the stage currently built.
    static inline ClassWide<State> state{State::Stay};
    static inline ClassWide<Handle<PlayerManager>> playerManager;

    void Ready();
    void GameStart();
    void GameClear();
    void GameOver();
    void NextStage();
    void Home();
    Task Reload(float delay);
    Task StageLoad(int stageNo);
    Task PlayerSet();
    void StageDelete();
    void StageDeleteHome();
    void Initialize();
    void FloorSet();
    void SkyBoxSet();
    void SaveGameData();
    bool PauseGet() const { return isPause; }
    void RewardsTypeSet(RewardType type) { rewardType = type; }
    void TapFire();
    void EffectLoad();
    void TestReload();
    void TestGoal();
    // The ad service's notification that a video ended (the listener registered while this lives).
    void OnAdsDidFinish(const std::string& placementId, AdService::ShowResult result);
    // Whether the coin-doubling offer of this clear can still pay.
    bool CoinRewardOpen() const;

    int StageNo() const { return stageNo; }
    bool isPause = false;
    RewardType rewardType = RewardType::Coin;

    // Scene references.
    LayerMask stageLayer;
    Handle<Camera> mainCamera;
    Handle<UiImage> gameOverUI;
    Handle<GameObject> lightManager;
    Handle<Text> stageNoText;
    Handle<Text> coinText;
    Handle<Text> coinResultText;
    // A short line that tells why play goes on without a reward (a skipped or failed video).
    Handle<Text> adNoticeText;
    Handle<GameObject> mainUI;
    Handle<GameObject> tapStartUI;
    Handle<GameObject> mainUIBottom;
    Handle<GameObject> mainUIBottom_Home;
    Handle<GameObject> mainUIBottom_Reload;
    Handle<GameObject> mainUIBottom_Config;
    Handle<GameObject> clearUI2;
    Handle<GameObject> clearUI;
    Handle<GameObject> backClearUI;
    Handle<GameObject> backRewardUI;
    Handle<GameObject> fadeUI;
    Handle<GameObject> fade;
    Handle<GameObject> tapManager;
    AssetRef effectFire;
    Handle<GameObject> rewardsCoinUI;
    Handle<GameObject> clearCoin;
    Handle<GameObject> characterUnlockUI;
    Handle<GameObject> loginBonusUI;
    Handle<GameObject> itemGetUI;
    Handle<GameObject> _tutorialUI;
    Handle<GameObject> testGoalButton;
    Handle<GameObject> testStageSelectButton;
    Handle<ParticleSystem> confettiParticleLeft;
    Handle<ParticleSystem> confettiParticleRight;
    bool dataClearAwake = false;

    static void DescribeFields(FieldList<GameManager>& f);

    GameManager();
    ~GameManager() override;

    void Awake() override;
    void Start() override;
    void LateUpdate() override;
    void OnDestroy() override;

private:
    Load* Loader() const;
    bool TutorialMode() const;
    TapManager* Taps() const;
    void RegisterSceneLoaded();
    static void HideStageBases(Load& load);
    Task StageMusic();
    Task ClearSequence(float delay);
    void Result();
    void UnlockCheck();
    void ShowCoins(int coins);
    void SetFadeBlocker(bool on);
    // Steps 2 and 3 of NextStage: the clear panel, its coins, confetti and banner go.
    void CloseClearPanel();
    void ShowAdNotice(const std::string& line);
    Task HideAdNotice(int generation);
    // The next-stage step once the clear sequence has shown its panel.
    Task NextStageAfterClear();
    // The pause of an interstitial that is due: kept while its video shows, ended by its end.
    Task InterstitialPause();

    int stageNo = 0;
    bool isAllClear = false;
    bool isUnlockOK = false;
    bool doFade = true;
    Handle<GameObject> tapObject;
    Handle<GameObject> tapfire;
    Handle<ParticleSystem> tapfireParticle;
    Handle<GameObject> unlockPlayerChara;
    Handle<ew::GameOver> fadeScript;
    int adListener_ = 0;
    int adNoticeGeneration_ = 0;
    // The coin-doubling video of this clear has paid; cleared when the offer shows again.
    bool rewardPaid_ = false;
    bool clearSequenceDone_ = false;
    // Coins, rates and counters of the clear results.
    std::unique_ptr<ClearAward> award_;
};

}  // namespace ew
