#include "classic/GameManager.h"

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "audio/AudioManager.h"
#include "classic/CoinCount.h"
#include "classic/GameOver.h"
#include "classic/Load.h"
#include "classic/PlayerManager.h"
#include "classic/PlayerMoveType.h"
#include "classic/TapCast.h"
#include "classic/TapManager.h"
#include "foundation/ClassicConst.h"
#include "foundation/LayerNames.h"
#include "foundation/SaveConst.h"
#include "foundation/SaveData.h"
#include "foundation/SceneData.h"
#include "foundation/SceneNames.h"
#include "foundation/Tags.h"
#include "foundation/TutorialHold.h"
#include "foundation/UnlockAnnouncement.h"
#include "menu/StageSelect.h"
#include "platform/ads/AdService.h"
#include "platform/assets/AssetCatalogue.h"
#include "platform/core/ComponentRegistry.h"
#include "platform/core/GameObject.h"
#include "platform/core/ServiceSlot.h"
#include "platform/core/World.h"
#include "platform/device/DeviceService.h"
#include "platform/input/Input.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/render/Camera.h"
#include "platform/render/ParticleSystem.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiImage.h"
#include "progression/AnalyticsSend.h"
#include "progression/Unlock.h"
#include "services/AdConst.h"
#include "services/AnalyticsConst.h"

namespace ew {
namespace {

constexpr int kStageCount = static_cast<int>(ClassicConst::STAGE_BASE_ARR.size());
constexpr float kTapRadius = 0.4f;
constexpr int kIgnoreRaycastLayer = 2;
constexpr float kClearDelay = 1.5f;
constexpr float kDeathReloadDelay = 2.0f;
constexpr float kInterstitialDelay = 1.0f;
constexpr float kAdNoticeSeconds = 2.5f;

void Show(const Handle<GameObject>& object, bool visible) {
    if (GameObject* o = object.Get()) o->SetActive(visible);
}

bool Visible(const Handle<GameObject>& object) {
    const GameObject* o = object.Get();
    return o && o->activeInHierarchy();
}

// A parameterless notification for the loader's sequences that only counts, as nothing waits on it.
Load::Callback Counted() {
    return [] {};
}

}  // namespace

void GameManager::DescribeFields(FieldList<GameManager>& f) {
    f.Field("stageLayer", &GameManager::stageLayer)
        .Field("mainCamera", &GameManager::mainCamera)
        .Field("gameOverUI", &GameManager::gameOverUI)
        .Field("lightManager", &GameManager::lightManager)
        .Field("stageNoText", &GameManager::stageNoText)
        .Field("coinText", &GameManager::coinText)
        .Field("coinResultText", &GameManager::coinResultText)
        .Field("adNoticeText", &GameManager::adNoticeText)
        .Field("mainUI", &GameManager::mainUI)
        .Field("tapStartUI", &GameManager::tapStartUI)
        .Field("mainUIBottom", &GameManager::mainUIBottom)
        .Field("mainUIBottom_Home", &GameManager::mainUIBottom_Home)
        .Field("mainUIBottom_Reload", &GameManager::mainUIBottom_Reload)
        .Field("mainUIBottom_Config", &GameManager::mainUIBottom_Config)
        .Field("clearUI2", &GameManager::clearUI2)
        .Field("clearUI", &GameManager::clearUI)
        .Field("backClearUI", &GameManager::backClearUI)
        .Field("backRewardUI", &GameManager::backRewardUI)
        .Field("fadeUI", &GameManager::fadeUI)
        .Field("fade", &GameManager::fade)
        .Field("tapManager", &GameManager::tapManager)
        .Field("effectFire", &GameManager::effectFire)
        .Field("rewardsCoinUI", &GameManager::rewardsCoinUI)
        .Field("clearCoin", &GameManager::clearCoin)
        .Field("characterUnlockUI", &GameManager::characterUnlockUI)
        .Field("loginBonusUI", &GameManager::loginBonusUI)
        .Field("itemGetUI", &GameManager::itemGetUI)
        .Field("_tutorialUI", &GameManager::_tutorialUI)
        .Field("testGoalButton", &GameManager::testGoalButton)
        .Field("testStageSelectButton", &GameManager::testStageSelectButton)
        .Field("confettiParticleLeft", &GameManager::confettiParticleLeft)
        .Field("confettiParticleRight", &GameManager::confettiParticleRight)
        .Field("dataClearAwake", &GameManager::dataClearAwake);
}

GameManager::GameManager() = default;
GameManager::~GameManager() = default;

Load* GameManager::Loader() const {
    return Load::Instance(world());
}

bool GameManager::TutorialMode() const {
    const Load* load = Load::Current();
    return load && load->tutorial == Load::Tutorial::NotClear;
}

TapManager* GameManager::Taps() const {
    GameObject* o = tapManager.Get();
    return o ? o->GetComponent<TapManager>() : nullptr;
}

void GameManager::Awake() {
    // 1.
    adListener_ = ServiceOf<AdService>(world()).AddFinishedListener(
        [self = Handle<GameManager>(this)](const std::string& placementId, AdService::ShowResult result) {
            if (GameManager* gm = self.Get()) gm->OnAdsDidFinish(placementId, result);
        });
    RegisterSceneLoaded();
    // 2.
    SaveData& save = SaveData::Of(world());
    award_ = std::make_unique<ClearAward>(world());
    stageNo = save.GetInt(SaveConst::KEY_STAGE, 0);
    ShowCoins(award_->coin);
    // 3. Which stage: the tutorial, a stage picked from the list, or the furthest one reached.
    Loader();  // finds and keeps the loader (logs once when the scene was opened without one)
    if (TutorialMode()) {
        stageNo = 0;
    } else if (StageSelect::isSelectStageNo != 0) {
        stageNo = StageSelect::isSelectStageNo - 1;
        award_->firstClearLine = save.GetInt(SaveConst::KEY_REACH_STAGE, 0) + 1;
    } else {
        StageSelect::isSelectStageNo = 0;
        const int reach = save.GetInt(SaveConst::KEY_REACH_STAGE, 0);
        stageNo = reach < kStageCount ? reach : save.GetInt(SaveConst::KEY_STAGE, 0);
    }
    // 4.
    SaveGameData();
    // 5.
    if (dataClearAwake) save.Clear();
}

void GameManager::RegisterSceneLoaded() {
    // Stays in force after this scene is left, so that the backdrop rooms (which outlive scenes)
    // are hidden whenever any scene finishes loading. It holds no reference to this controller, and
    // the loader keeps the one registration, so scene after scene does not add more.
    Load* load = Load::Current();
    if (!load || load->sceneLoadedListener != 0) return;
    World* w = &world();
    load->sceneLoadedListener = w->AddSceneLoadedListener(
        [](const std::string&) {
            if (Load* l = Load::Current()) HideStageBases(*l);
        },
        load);
}

void GameManager::HideStageBases(Load& load) {
    for (const auto& room : load.stageBases) Show(room, false);
}

void GameManager::Start() {
    // 1.
    if (GameObject* f = fade.Get()) fadeScript = f->GetComponent<ew::GameOver>();
    EffectLoad();
    // 2. The set-up: the home menu when coming from another scene, else straight into the stage.
    SceneData& sceneData = SceneData::Instance();
    if (sceneData.referer != SceneName::Load && sceneData.referer != SceneName::Classic) {
        SkyBoxSet();
        sceneData.referer = world().activeSceneName();
        if (TapManager* taps = Taps()) taps->Home();
    } else {
        sceneData.referer = SceneName::Classic;
        StartSequence(StageLoad(stageNo));
        Ready();
        if (Load* load = Loader(); load && !load->nextStage)
            load->StartSequence(load->NextStageLoadAsync(stageNo));
    }
}

void GameManager::OnDestroy() {
    // The scene-load registration stays.
    ServiceOf<AdService>(world()).RemoveFinishedListener(adListener_);
}

void GameManager::Initialize() {
    FloorSet();
    SkyBoxSet();
    StartSequence(StageMusic());
}

void GameManager::FloorSet() {
    if (Load* load = Loader()) load->StartSequence(load->FloorInitialize(Counted(), stageNo));
}

void GameManager::SkyBoxSet() {
    if (Load* load = Loader()) load->StartSequence(load->SkyInitialize(Counted(), stageNo));
}

Task GameManager::StageMusic() {
    // Stages 0-19 "BGM_Beginner", 20-39 "BGM_Easy", ... each at its table volume.
    const ClassicConst::BgmTrack track = ClassicConst::StageBgm(stageNo);
    if (AudioManager* audio = AudioManager::Instance(world()))
        audio->PlayBGM(AudioManager::BGMType::Classic, track.name, track.volume,
                       AudioManager::BGM_FADE_SPEED_RATE_HIGH);
    co_return;
}

Task GameManager::StageLoad(int no) {
    // 1.
    Initialize();
    co_await Seconds(0.1);
    // 2.
    Load* load = Loader();
    if (!load) co_return;
    const bool picked = StageSelect::isSelectStageNo != 0;
    if (!picked && !(load->stage == load->latestStage)) {
        // Back to normal progress after replays from the stage list.
        load->stage = load->latestStage;
        load->StartSequence(load->NextStageLoadAsync(no));
    }
    // The template in hand may be another stage's: a clear takes whatever the preload of the next
    // stage holds (nothing, or an older one, when it had not finished), and playing on from the
    // stage list past the furthest stage leaves the latest template behind. The stage is then
    // loaded by its number, as a picked one is.
    if (picked || !load->IsStageTemplate(load->stage, no)) {
        // Shared with the loader's sequence, which may outlive this one.
        auto loaded = std::make_shared<bool>(false);
        load->StartSequence(load->StageLoad([loaded] { *loaded = true; }, no));
        bool* done = loaded.get();
        co_await Until([done] { return *done; });
        load = Loader();
        if (!load) co_return;
        if (!picked) load->latestStage = load->stage;
    }
    // 3.
    if (doFade) {
        if (ew::GameOver* f = fadeScript.Get()) {
            f->SetEnabled(true);
            f->StartFade(0.2f, false);
        }
        doFade = false;
    }
    // 4. The template's root carries the tag "Stage".
    if (const Prefab* templ = load->stage.Get()) {
        const ObjectDef& root = templ->root();
        world().Instantiate(*templ, root.position, Quat(1, 0, 0, 0));
    }
    // 5.
    StartSequence(PlayerSet());
}

Task GameManager::PlayerSet() {
    // 1.
    co_await NextFrame();
    // 2.
    GameObject* stage = world().FindWithTag(Tag::Stage);
    GameObject* marker = world().FindWithTag(Tag::PlayerDummy);
    Load* load = Loader();
    if (!stage || !marker || !load || !load->playerChara) co_return;
    const Prefab& chara = *load->playerChara;
    const Quat rotation = chara.root().rotation;
    GameObject& walker =
        world().Instantiate(chara, marker->transform().position(), rotation, &stage->transform());
    playerManager = walker.GetComponent<PlayerManager>();
    PlayerManager* player = playerManager.Get();
    if (!player) co_return;
    // 3. The walker waits for the start tap where it stands (GameStart releases it); in the
    // tutorial its guided steps hold and release it instead.
    player->IsClearSet();
    if (state != State::Play || (TutorialMode() && ServiceOf<TutorialHold>(world()).TutorialHoldsWalker()))
        player->Stopper(true);
    if (const auto* moveType = marker->GetComponent<PlayerMoveType>();
        moveType && moveType->moveType == PlayerMoveType::MoveType::Static)
        player->MoveStatic();
}

void GameManager::Ready() {
    // 1.
    state = State::Ready;
    ServiceOf<AdService>(world()).HideBannerAd();
    SetFadeBlocker(false);
    // 2.
    Show(mainUIBottom, false);
    Show(tapStartUI, true);
    Show(mainUI, true);
    // 3.
    if (Text* t = stageNoText.Get())
        t->text = TutorialMode() ? " LEVEL 0" : " LEVEL " + std::to_string(stageNo + 1);
}

void GameManager::GameStart() {
    // 1.
    state = State::Play;
    Show(tapStartUI, false);
    if (PlayerManager* player = playerManager.Get();
        player && !(TutorialMode() && ServiceOf<TutorialHold>(world()).TutorialHoldsWalker()))
        player->Stopper(false);
    // 2.
    const bool tutorial = TutorialMode();
    Show(mainUIBottom_Home, !tutorial);
    Show(mainUIBottom_Reload, !tutorial);
    Show(mainUIBottom_Config, !tutorial);
    if (tutorial) ServiceOf<TutorialHold>(world()).TutorialStepON();
    // 3.
    Show(mainUIBottom, true);
}

void GameManager::LateUpdate() {
    if (isPause || Visible(loginBonusUI) || Visible(itemGetUI)) return;
    const Input* input = world().GetSystem<Input>();
    const bool pressed = input && input->GetPointerDown();
    switch (state) {
        case State::Ready: {
            const UiImage* fadeImage = gameOverUI.Get();
            const bool clear = !fadeImage || fadeImage->color.a == 0.0f;
            if (pressed && clear && !Visible(characterUnlockUI)) {
                if (TapManager* taps = Taps()) taps->PlayTapPositiveSE();
                GameStart();
            }
            break;
        }
        case State::Play: {
            if (PlayerManager* player = playerManager.Get()) {
                if (player->IsClearGet()) GameClear();
                if (player->IsGameOverGet()) GameOver();
            }
            // The first touch is the primary pointer here: one over-UI test answers both.
            if (ServiceOf<TutorialHold>(world()).CanTapFire() && pressed && !input->IsPointerOverUi())
                TapFire();
            break;
        }
        case State::GameClear:
            if (award_->NeedsAds()) StartSequence(InterstitialPause());
            break;
        case State::GameOver:
            StartSequence(Reload(kDeathReloadDelay));
            state = State::Ready;
            break;
        case State::Stay:
            break;
    }
}

void GameManager::GameClear() {
    // 1.
    state = State::GameClear;
    clearSequenceDone_ = false;
    award_->clearCount += 1;
    // 2.
    if (Load* load = Loader()) {
        load->stage = load->nextStage;
        if (StageSelect::isSelectStageNo == 0) load->latestStage = load->nextStage;
    }
    // 3.
    Show(mainUI, false);
    if (!TutorialMode()) ServiceOf<AdService>(world()).ShowBannerAd();
    // 4.
    for (const auto& confetti : {confettiParticleLeft, confettiParticleRight})
        if (ParticleSystem* p = confetti.Get()) p->Play();
    Show(clearUI2, true);
    // 5.
    StartSequence(ClearSequence(kClearDelay));
}

Task GameManager::ClearSequence(float delay) {
    SaveData& save = SaveData::Of(world());
    // 1.
    if (TutorialMode()) {
        const auto* device = world().GetSystem<DeviceService>();
        save.SetInt(SaveConst::KEY_TUTORIAL_CLASSIC_CLEAR_DAY, device ? device->device().LocalDate() : 0);
        save.SetInt(SaveConst::KEY_TUTORIAL_CLASSIC, 1);
    } else {
        stageNo += 1;
        isAllClear = stageNo >= kStageCount;
        if (save.GetInt(SaveConst::KEY_REACH_STAGE, 0) < stageNo)
            save.SetInt(SaveConst::KEY_REACH_STAGE, stageNo);
        Result();
    }
    // The clear is stored whole at once (the stage to resume, 0 after the last one, the reached
    // count, coins, lifetime total and clear count), so that quitting before the panel loses none
    // of it and leaves no stage index past the list.
    SaveGameData();
    // 2.
    co_await Seconds(delay);
    // 3.
    Load* load = Loader();
    if (TutorialMode()) {
        if (load) load->tutorial = Load::Tutorial::Clear;
        // Without a panel of the tutorial's own, the clear panel's next-stage button leads on
        // (without coins: the tutorial pays none).
        if (!ServiceOf<TutorialHold>(world()).ShowTutorialClearPanel()) Show(clearUI, true);
    } else {
        Show(clearCoin, true);
        Show(clearUI, true);
    }
    // 4.
    if (load) load->StartSequence(load->NextStageLoadAsync(stageNo));
    Show(clearUI2, false);
    Show(backClearUI, true);
    save.Save();
    // 5. The next stage is built behind the clear panel.
    if (!isAllClear) {
        StageDelete();
        StartSequence(StageLoad(stageNo));
    }
    // 6.
    SaveGameData();
    // 7.
    UnlockCheck();
    clearSequenceDone_ = true;
}

void GameManager::Result() {
    const std::string text = award_->Result(stageNo, StageSelect::isSelectStageNo);
    if (Text* t = coinResultText.Get()) t->text = text;
}

void GameManager::UnlockCheck() {
    // The unlocks are stored at once; the announcement may pause the controller until it is done.
    Unlock check(world(), Unlock::PLAY);
    std::vector<int> charNos;
    for (const CloakCharacter& chara : check.UnlockCheck()) charNos.push_back(chara._charNo);
    std::vector<int> modeNos;
    for (const Mode& mode : check.UnlockCheckMode()) modeNos.push_back(mode._modeNo);
    // Paused before the call, since the announcement may also end within it.
    const bool wasPaused = std::exchange(isPause, true);
    auto resume = [self = Handle<GameManager>(this)] {
        if (GameManager* gm = self.Get()) gm->isPause = false;
    };
    if (!ServiceOf<UnlockAnnouncement>(world()).AnnounceUnlocks(charNos, modeNos, std::move(resume)))
        isPause = wasPaused;
}

void GameManager::GameOver() {
    // 1.
    state = State::GameOver;
    // 2.
    SetFadeBlocker(true);
    if (ew::GameOver* f = fadeScript.Get()) {
        f->SetEnabled(true);
        f->StartFade(1.5f, true);
    }
    // 3.
    SaveGameData();
}

Task GameManager::Reload(float delay) {
    // 1.
    co_await Seconds(delay);
    // 2.
    state = State::Ready;
    if (ew::GameOver* f = fadeScript.Get()) {
        f->SetEnabled(true);
        f->StartFade(0.4f, false);
    }
    // 3.
    StageDelete();
    Show(mainUI, false);
    // 4.
    stageNo = SaveData::Of(world()).GetInt(SaveConst::KEY_STAGE, 0);
    StartSequence(StageLoad(stageNo));
    Ready();
}

void GameManager::NextStage() {
    // 1.
    if (auto* catalogue = world().GetSystem<AssetCatalogue>()) catalogue->ReleaseUnusedAssets();
    ServiceOf<TutorialHold>(world()).TutorialDisable();
    // 2.-3.
    CloseClearPanel();
    // 4.
    if (!isAllClear) {
        Show(mainUI, true);
        Ready();
    } else {
        if (Load* load = Loader()) HideStageBases(*load);
        if (TapManager* taps = Taps()) taps->Home();
    }
}

void GameManager::CloseClearPanel() {
    // 2. The coin counter counts up from the balance before the clear.
    Show(clearCoin, false);
    if (Text* t = coinText.Get()) {
        if (auto* count = t->gameObject().GetComponent<CoinCount>())
            count->CountMove(award_->nowNumber, award_->updateNumber);
        else
            ShowCoins(award_->updateNumber);
    }
    Show(rewardsCoinUI, true);
    rewardPaid_ = false;
    // 3.
    ServiceOf<AdService>(world()).HideBannerAd();
    for (const auto& confetti : {confettiParticleLeft, confettiParticleRight})
        if (ParticleSystem* p = confetti.Get()) p->Stop();
    Show(clearUI, false);
    Show(backClearUI, false);
}

bool GameManager::CoinRewardOpen() const {
    return state == State::GameClear && !rewardPaid_ && award_->resultCoin > 0 && !TutorialMode();
}

void GameManager::OnAdsDidFinish(const std::string& placementId, AdService::ShowResult result) {
    // The ad manager puts the time scale and the sound back after every video (whatever its end),
    // so the reactions here are the game's only: coins, the pause, where play goes on.
    using Result = AdService::ShowResult;
    // 1.
    if (AdConst::PlacementReward(placementId)) {
        if (result == Result::Failed) {
            ShowAdNotice("The video could not be played");
            CloseClearPanel();
            if (TapManager* taps = Taps()) taps->Home();
        } else if (result == Result::Skipped) {
            ShowAdNotice("Video skipped: no reward");
        } else if (rewardType == RewardType::Coin && CoinRewardOpen()) {
            // Paid once: a second notification for this clear finds the offer closed.
            rewardPaid_ = true;
            const int single = static_cast<int>(award_->resultCoin);
            const std::string doubled = award_->RewardCoin();
            Show(rewardsCoinUI, false);
            if (Text* t = coinResultText.Get()) {
                t->text = doubled;
                if (auto* count = t->gameObject().GetComponent<CoinCount>())
                    count->CountMove(single, single * 2);
            }
            SaveGameData();
        }
    }
    // 2.
    if (AdConst::PlacementVideo(placementId)) {
        isPause = false;
        if (result == Result::Failed) {
            ShowAdNotice("The video could not be played");
            StartSequence(NextStageAfterClear());
        } else if (result == Result::Skipped) {
            ShowAdNotice("Video skipped");
        } else {
            SendAnalyticsEvent(world(), AnalyticsConst::KEY_076);
        }
    }
}

Task GameManager::NextStageAfterClear() {
    // The interstitial comes before the clear panel (1 s against 1.5 s): moving on at once would
    // leave the rest of the clear sequence to open the panel over the next stage. An unlock
    // announcement is waited for, as the next-stage button waits for it.
    co_await Until([this] { return clearSequenceDone_ && !isPause; });
    if (state == State::GameClear) NextStage();
}

Task GameManager::InterstitialPause() {
    isPause = true;
    ServiceOf<AdService>(world()).ShowInterstitial(kInterstitialDelay);
    co_await Seconds(kInterstitialDelay);
    co_await NextFrame();
    // The ad was due but none could be shown (the service or every placement was not ready):
    // nothing will end the pause but this.
    if (!ServiceOf<AdService>(world()).VideoShowing()) isPause = false;
}

void GameManager::ShowAdNotice(const std::string& line) {
    Text* t = adNoticeText.Get();
    if (!t) return;
    t->text = line;
    t->gameObject().SetActive(true);
    StartSequence(HideAdNotice(++adNoticeGeneration_));
}

Task GameManager::HideAdNotice(int generation) {
    // Real time: the notice is shown while the game's time may still stand.
    co_await RealSeconds(kAdNoticeSeconds);
    if (generation != adNoticeGeneration_) co_return;
    if (Text* t = adNoticeText.Get()) t->gameObject().SetActive(false);
}

void GameManager::Home() {
    // 1.
    if (AudioManager* audio = AudioManager::Instance(world()))
        audio->PlayBGM(AudioManager::BGMType::Classic, ClassicConst::HOME_BGM, ClassicConst::HOME_BGM_VOLUME,
                       AudioManager::BGM_FADE_SPEED_RATE_HIGH);
    // 2.
    if (ew::GameOver* f = fadeScript.Get()) {
        f->SetEnabled(true);
        f->StartFade(0.2f, false);
    }
    // 3.
    state = State::Stay;
    StageDeleteHome();
    Show(mainUI, false);
}

void GameManager::StageDelete() {
    // The walker and everything spawned during the stage are children of the stage and go with it.
    for (GameObject* stage : world().FindGameObjectsWithTag(Tag::Stage)) world().Destroy(*stage);
}

void GameManager::StageDeleteHome() {
    StageDelete();
    Load* load = Loader();
    if (!load) return;
    HideStageBases(*load);
    if (!load->stageBases.empty()) Show(load->stageBases.front(), true);
}

void GameManager::SaveGameData() {
    SaveData& save = SaveData::Of(world());
    save.SetInt(SaveConst::KEY_STAGE, isAllClear ? 0 : stageNo);
    save.SetInt(SaveConst::KEY_CLEAR_COUNT, award_->clearCount);
    save.SetInt(SaveConst::KEY_COIN, award_->coin);
    save.Save();
}

void GameManager::TapFire() {
    // 1.-2. A sphere along the camera ray through the pointer, every layer but "Ignore Raycast".
    const Camera* camera = mainCamera.Get();
    if (!camera) return;
    const auto hit = CastTap(world(), *camera, kTapRadius, LayerMask{~(1u << kIgnoreRaycastLayer)});
    if (!hit) return;
    // 3.
    tapObject = hit->gameObject;
    if (world().layers().NameOf(tapObject->layer()) == LayerName::UI) return;
    // 4.-5.
    ShowTapFlame(world(), tapfire.Get(), tapfireParticle.Get(), hit->point);
    // 6.
    if (TapManager* taps = Taps()) taps->TapObjCheck(*tapObject, tapObject->tag, hit->point);
}

void GameManager::EffectLoad() {
    // The flame template is an asset: it is made as soon as it has loaded.
    auto* catalogue = world().GetSystem<AssetCatalogue>();
    if (effectFire.empty() || !catalogue) return;
    catalogue->LoadAsset<Prefab>(effectFire.key)
        .Completed([self = Handle<GameManager>(this)](const AssetRequest<Prefab>& request) {
            GameManager* gm = self.Get();
            if (!gm || !request.Succeeded()) return;
            GameObject& flame = gm->world().Instantiate(*request.result(), Vec3(0, 0, 0),
                                                        EulerToQuat({-90, 0, 0}), &gm->transform());
            gm->tapfire = &flame;
            gm->tapfireParticle = flame.GetComponentInChildren<ParticleSystem>(true);
            flame.SetActive(false);
        });
}

void GameManager::TestReload() {
    SaveData& save = SaveData::Of(world());
    save.SetInt(SaveConst::KEY_STAGE, save.GetInt(SaveConst::KEY_REACH_STAGE, 0));
    save.Save();
    StartSequence(Reload(0));
}

void GameManager::TestGoal() {
    if (PlayerManager* player = playerManager.Get()) player->TestIsClear();
}

void GameManager::ShowCoins(int coins) {
    if (Text* t = coinText.Get()) t->text = std::to_string(coins);
}

void GameManager::SetFadeBlocker(bool on) {
    // The overlay's image catches the pointer while the screen fades to black.
    if (GameObject* overlay = fadeUI.Get())
        if (UiImage* blocker = overlay->GetComponent<UiImage>()) blocker->raycastTarget = on;
}

}  // namespace ew
