/*
 * Runs one battle on a device as a state machine. LateUpdate moves it through Stay, Ready and Play
 * to an end state, while tasks load the stage, place the walker and delay the result. Awake starts
 * the stage load from the room's stage number, and the walker follows once stageBuilt_ is set.
 * Changes of player properties only set entryFlg, goalFlg and resultType, which LateUpdate acts on
 * in the matching state. A death passes through GameOver and Reload back to Ready, with a new
 * stage copy and walker but the same race clock.
 */
#include "versus/VsBattleManager.h"

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <string>

#include "audio/AudioManager.h"
#include "classic/FloorMaterial.h"
#include "classic/GameOver.h"
#include "classic/Load.h"
#include "classic/PlayerManager.h"
#include "classic/TapCast.h"
#include "classic/TapManager.h"
#include "foundation/ClassicConst.h"
#include "foundation/LayerNames.h"
#include "foundation/SaveConst.h"
#include "foundation/SaveData.h"
#include "foundation/SceneData.h"
#include "foundation/SceneNames.h"
#include "foundation/Tags.h"
#include "foundation/VsConst.h"
#include "menu/MenuSceneLoad.h"
#include "platform/assets/AssetCatalogue.h"
#include "platform/core/GameObject.h"
#include "platform/core/ServiceSlot.h"
#include "platform/core/World.h"
#include "platform/device/DeviceService.h"
#include "platform/input/Input.h"
#include "platform/net/NetClient.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/render/Camera.h"
#include "platform/render/ParticleSystem.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiImage.h"
#include "presentation/OverridePostProcess.h"
#include "versus/NetworkManager.h"
#include "versus/VsCamera.h"
#include "versus/VsNetworkLink.h"

namespace ew {
namespace {

constexpr float kBattleTapRadius = 0.4f;
constexpr float kStayFadeSeconds = 0.5f;
constexpr float kDeathFadeSeconds = 1.5f;
constexpr float kReloadFadeSeconds = 0.4f;
// Longer than the 1.5 given to the death fade, so the stage is replaced only after that time has
// passed.
constexpr double kDeathReloadSeconds = 2.0;
constexpr double kWalkerDelaySeconds = 0.2;
constexpr double kResultDelaySeconds = 1.0;
// Both tune lists need at least this many entries, because they are read with at(), which throws
// past the end.
constexpr std::size_t kBattleTuneCount = 7;
// The last battle tune is a Classic one: it is found in the Classic clip set.
constexpr std::size_t kClassicBattleTune = 6;
constexpr Color kTimerColor{0, 0, 0, 1};
constexpr Color kTimerWarnColor{1, 0, 0, 1};

void ShowBattleObject(const Handle<GameObject>& object, bool visible) {
    if (GameObject* o = object.Get()) o->SetActive(visible);
}

}  // namespace

// The quoted names are the keys of the scene data and must keep their spelling. stageArr and
// stageTime are both read with stageNo and need the same order; stageMaterial holds the master
// client's floor first and the guest's second.
void VsBattleManager::DescribeFields(FieldList<VsBattleManager>& f) {
    f.Field("mainCamera", &VsBattleManager::mainCamera)
        .Field("stageArr", &VsBattleManager::stageArr)
        .Field("stageTime", &VsBattleManager::stageTime)
        .Field("stageMaterial", &VsBattleManager::stageMaterial)
        .Field("stageLayer", &VsBattleManager::stageLayer)
        .Field("gameOverUI", &VsBattleManager::gameOverUI)
        .Field("entryTimerText", &VsBattleManager::entryTimerText)
        .Field("timerText", &VsBattleManager::timerText)
        .Field("mainUI", &VsBattleManager::mainUI)
        .Field("mainUITimer", &VsBattleManager::mainUITimer)
        .Field("mainUIFire", &VsBattleManager::mainUIFire)
        .Field("fireUI", &VsBattleManager::fireUI)
        .Field("vsCountUI", &VsBattleManager::vsCountUI)
        .Field("vsCountDwonUI", &VsBattleManager::vsCountDwonUI)
        .Field("vsCountGoUI", &VsBattleManager::vsCountGoUI)
        .Field("reloadButton", &VsBattleManager::reloadButton)
        .Field("tapManager", &VsBattleManager::tapManager)
        .Field("effectFire", &VsBattleManager::effectFire)
        .Field("effectFireUI", &VsBattleManager::effectFireUI)
        .Field("effectFireUI2", &VsBattleManager::effectFireUI2)
        .Field("effectPaper", &VsBattleManager::effectPaper)
        .Field("screenEffect", &VsBattleManager::screenEffect)
        .Field("resultCamera", &VsBattleManager::resultCamera)
        .Field("resultText", &VsBattleManager::resultText)
        .Field("ScoreText", &VsBattleManager::ScoreText)
        .Field("rewardsScoreUI", &VsBattleManager::rewardsScoreUI)
        .Field("winBonusText", &VsBattleManager::winBonusText)
        .Field("vsResultUI", &VsBattleManager::vsResultUI)
        .Field("DirectionalLight", &VsBattleManager::DirectionalLight)
        .Field("LeftLight", &VsBattleManager::LeftLight)
        .Field("RightLight", &VsBattleManager::RightLight);
}

VsBattleManager::VsBattleManager() = default;
VsBattleManager::~VsBattleManager() = default;

NetClient* VsBattleManager::Net() const {
    return world().GetSystem<NetClient>();
}

TapManager* VsBattleManager::Taps() const {
    GameObject* o = tapManager.Get();
    return o ? o->GetComponent<TapManager>() : nullptr;
}

bool VsBattleManager::IsMasterClient() const {
    const NetClient* net = Net();
    return net && net->IsMasterClient();
}

// --- wake and start ---------------------------------------------------------------------------

void VsBattleManager::Awake() {
    // 1.
    adListener_ = ServiceOf<AdService>(world()).AddFinishedListener(
        [self = Handle<VsBattleManager>(this)](const std::string& placementId, AdService::ShowResult result) {
            // The service may report after this controller has gone; the handle then gives null
            // and the report is dropped.
            if (VsBattleManager* battle = self.Get()) battle->OnAdsDidFinish(placementId, result);
        });
    if (AudioManager* audio = AudioManager::Instance(world())) audio->StopBGM();
    SceneData::Instance().referer = SceneName::VSBattle;
    NetClient* net = Net();
    if (net) net->AddListener(this);
    // 2.
    if (net && net->InRoom()) net->SetRoomOpen(false);
    // 3.
    if (net && net->room())
        if (const auto sn =
                PropertyAs<std::int32_t>(net->room()->properties, NetworkManager::STAGE_PROPERTY)) {
            stageNo = *sn;
            StartSequence(StageLoad(stageNo));
        }
}

void VsBattleManager::Start() {
    // 1.
    NetClient* net = Net();
    // Without a connection there is no battle to set up, so the scene goes back to the lobby
    // before the object factory is set or BattleStart begins.
    if (!net || !net->IsConnected()) {
        LoadMenuScene(world(), SceneName::VSLobby);
        return;
    }
    // 2.
    if (AudioManager* audio = AudioManager::Instance(world())) StartSequence(audio->LoadAudioVsBattle());
    // 3.
    StageInit();
    // 4.
    net->SetObjectFactory(this);
    // 5.
    properties.clear();
    InitializeDicts();
    // 6.
    SaveData& save = SaveData::Of(world());
    myScore = save.GetInt(SaveConst::KEY_SCORE, 0);
    myEntryNum = save.GetInt(SaveConst::KEY_VSENTRY, 0);
    myWinNum = save.GetInt(SaveConst::KEY_VSWIN, 0);
    // 7.-9. once the stage copy stands.
    StartSequence(BattleStart());
}

Task VsBattleManager::BattleStart() {
    // The stage asset arrives on a later frame; the walker needs its marker.
    co_await Until([this] { return stageBuilt_; });
    // PlayerGet searches the scene for the walker, so PlayerSet must have made it first.
    PlayerSet();
    PlayerGet();
    Stay();
}

void VsBattleManager::OnDestroy() {
    ServiceOf<AdService>(world()).HideBannerAd();
    ServiceOf<AdService>(world()).RemoveFinishedListener(adListener_);
    if (NetClient* net = Net()) {
        net->RemoveListener(this);
        // The client is a system of the World and can outlast this controller; it must not be left
        // with a factory that no longer exists.
        net->SetObjectFactory(nullptr);
    }
}

void VsBattleManager::StageInit() {
    SpawnEffect(effectFire, Vec3(0), EulerToQuat({-90, 0, 0}), &transform(), &tapfire, &tapfireParticle);
    if (GameObject* ui = effectFireUI.Get())
        SpawnEffect(effectFireUI2, ui->transform().position(), EulerToQuat({-90, 0, 0}), &ui->transform(),
                    &effectAddFire, nullptr);
    // The offset is added in world axes, 5 along y and 10.5 along z, whichever way the result
    // camera faces.
    if (GameObject* cam = resultCamera.Get())
        SpawnEffect(effectPaper, cam->transform().position() + Vec3(0, 5, 10.5f), Quat(1, 0, 0, 0), nullptr,
                    &paper, &paperParticle);
}

void VsBattleManager::SpawnEffect(const AssetRef& ref, const Vec3& position, const Quat& rotation,
                                  Transform* parent, Handle<GameObject>* out,
                                  Handle<ParticleSystem>* particle) {
    // Effects are assets: each is made, inactive, as soon as it has loaded. The handles are fields
    // of this controller, which owns the completion through its own handle.
    auto* catalogue = world().GetSystem<AssetCatalogue>();
    // An empty reference leaves the out handles untouched, so code that uses an effect has to test
    // its handle.
    if (ref.empty() || !catalogue) return;
    Handle<GameObject> under(parent ? &parent->gameObject() : nullptr);
    // Remembers that a parent was asked for. If its handle is empty when the asset arrives, the
    // parent has gone and the effect is dropped, whereas an effect without a parent is still made
    // at the top of the scene.
    const bool hasParent = parent != nullptr;
    catalogue->LoadAsset<Prefab>(ref.key).Completed([self = Handle<VsBattleManager>(this), position, rotation,
                                                     under, hasParent, out,
                                                     particle](const AssetRequest<Prefab>& request) {
        VsBattleManager* battle = self.Get();
        if (!battle || !request.Succeeded() || (hasParent && !under.Get())) return;
        GameObject* at = under.Get();
        GameObject& effect = battle->world().Instantiate(*request.result(), position, rotation,
                                                         at ? &at->transform() : nullptr);
        effect.SetActive(false);
        *out = &effect;
        // The effect has just been switched off, so the search must include inactive objects.
        if (particle) *particle = effect.GetComponentInChildren<ParticleSystem>(true);
    });
}

void VsBattleManager::InitializeDicts() {
    lifeDropDict = {{1, 60.0f}, {3, 30.0f}, {5, 10.0f}};
}

// --- the stage and the walker --------------------------------------------------------------------

Task VsBattleManager::StageLoad(int no) {
    // Reload starts this task and later waits for the flag, which must not still be true from the
    // copy it has just deleted.
    stageBuilt_ = false;
    auto* catalogue = world().GetSystem<AssetCatalogue>();
    // A number outside stageArr is logged and leaves stageBuilt_ false, so the tasks waiting for
    // the flag place no walker.
    if (!catalogue || no < 0 || static_cast<std::size_t>(no) >= stageArr.size()) {
        world().Log("VsBattleManager: no battle stage " + std::to_string(no));
        co_return;
    }
    // The assets are held by the requests, so a respawn builds its copy in the same frame.
    if (!stageRequest_.Valid())
        stageRequest_ = catalogue->LoadAsset<Prefab>(stageArr[static_cast<std::size_t>(no)].key);
    if (materialRequests_.empty())
        for (const AssetRef& material : stageMaterial)
            materialRequests_.push_back(catalogue->LoadAsset<Material>(material.key));
    // Waits for requests to finish, not to succeed. The stage is judged on its own below, and a
    // failed material only means that the floors keep what the prefab gave them.
    co_await Until([this] {
        for (const auto& request : materialRequests_)
            if (!request.IsDone()) return false;
        return stageRequest_.IsDone();
    });
    if (!stageRequest_.Succeeded()) {
        world().Log(stageRequest_.error());
        co_return;
    }
    world().Instantiate(*stageRequest_.result(), Vec3(0), Quat(1, 0, 0, 0));
    // The floors: the master client's material, else the guest's.
    const std::size_t side = IsMasterClient() ? 0 : 1;
    if (side < materialRequests_.size() && materialRequests_[side].Succeeded()) {
        // One clone serves the floors of this copy, and the material held by the request is not
        // the one handed out.
        const MaterialPtr material = materialRequests_[side].result()->Clone();
        // The search goes by tag through the scene, so the stage must already be instantiated.
        for (GameObject* floor : world().FindGameObjectsWithTag(Tag::Floor))
            ApplyFloorMaterial(*floor, material);
    }
    // Set last, because the waiting tasks look for the marker in the new copy as soon as they see
    // it.
    stageBuilt_ = true;
}

void VsBattleManager::StageDelete() {
    for (GameObject* stage : world().FindGameObjectsWithTag(Tag::Stage)) world().Destroy(*stage);
}

// Finds the loaded character whose root object bears the requested name, the same name PlayerSet
// passes to the client. The copy is handed back inactive, and an unknown name gives null.
GameObject* VsBattleManager::Create(std::string_view prefab, const Vec3& position, const Quat& rotation) {
    const Load* load = Load::Current();
    if (!load) return nullptr;
    for (const AssetHandle<Prefab>& chara : load->charaAll) {
        if (!chara || chara->empty() || chara->root().name != prefab) continue;
        GameObject& copy = world().Instantiate(*chara, position, rotation);
        copy.SetActive(false);
        return &copy;
    }
    return nullptr;
}

void VsBattleManager::Destroy(GameObject& object) {
    world().Destroy(object);
}

void VsBattleManager::PlayerSet() {
    GameObject* marker = world().FindWithTag(Tag::PlayerDummy);
    const Load* load = Load::Current();
    NetClient* net = Net();
    playerDummyObj = marker;
    // A walker needs the marker for its position, the chosen character for its name and the client
    // to create it; if one is missing, none is made.
    if (!marker || !load || !load->playerChara || load->playerChara->empty() || !net) return;
    GameObject* walker = net->Instantiate(load->playerChara->root().name, marker->transform().position(),
                                          EulerToQuat({0, 180, 0}));
    if (!walker) return;
    // As a child of the stage the walker disappears with that copy in StageDelete.
    if (GameObject* stage = world().FindWithTag(Tag::Stage))
        walker->transform().SetParent(&stage->transform());
}

void VsBattleManager::PlayerGet() {
    for (GameObject* body : world().FindGameObjectsWithTag(Tag::PlayerBody)) {
        // Both players' walkers bear this tag, and one that was just removed may still await
        // destruction. Only this device's living walker may become player.
        if (body->destroyPending() || !ServiceOf<VersusLink>(world()).IsMine(*body)) continue;
        player = body;
        playerManager = body->GetComponent<PlayerManager>();
        if (PlayerManager* walker = playerManager.Get()) {
            walker->IsClearSet();
            walker->IsGameOverOFF();
        }
        return;
    }
}

void VsBattleManager::RemoveOwnWalker() {
    // A walker already marked for destruction is not destroyed over the network a second time.
    if (GameObject* walker = player.Get(); walker && !walker->destroyPending())
        ServiceOf<VersusLink>(world()).DestroyNetworked(*walker);
}

// --- the states ----------------------------------------------------------------------------------

void VsBattleManager::Stay() {
    state = State::Stay;
    ShowBattleObject(mainUITimer, false);
    ShowBattleObject(mainUIFire, false);
    ShowBattleObject(fireUI, false);
    ShowBattleObject(mainUI, true);
    // The limit is taken here once and not again after a respawn, so a death wins back no time.
    if (stageNo >= 0 && static_cast<std::size_t>(stageNo) < stageTime.size())
        timeLimit = stageTime[static_cast<std::size_t>(stageNo)];
    // The qualified name is needed because inside this class plain GameOver means the method.
    if (GameObject* fade = world().FindWithTag(Tag::Fade)) fadeScript = fade->GetComponent<ew::GameOver>();
    if (ew::GameOver* fade = fadeScript.Get()) {
        fade->SetEnabled(true);
        fade->StartFade(kStayFadeSeconds, false);
    }
    if (Camera* cam = mainCamera.Get())
        if (auto* follow = cam->gameObject().GetComponent<VsCamera>()) follow->SetObject2ConstraintSource();
}

void VsBattleManager::Ready() {
    state = State::Ready;
    ShowBattleObject(fireUI, false);
    if (Text* t = timerText.Get()) t->color = kTimerColor;
    // Arms the low-time warning again. After a respawn with 8 seconds left, the first CountDown
    // turns the text red and starts the screen effect anew.
    redTextFlg = true;
    // Opens the guard in Reload. Reload calls Ready as its last step, so the guard holds through
    // all its waits.
    reloadNow = false;
    if (Camera* cam = mainCamera.Get())
        if (auto* follow = cam->gameObject().GetComponent<VsCamera>()) follow->SetObject2ConstraintSource();
}

void VsBattleManager::GameStart() {
    ShowBattleObject(mainUITimer, true);
    ShowBattleObject(mainUIFire, true);
    ShowBattleObject(fireUI, true);
    state = State::Play;
}

void VsBattleManager::GameClear() {
    state = State::GameClear;
    if (PlayerManager* walker = playerManager.Get()) walker->IsFinishSet();
    ShowBattleObject(mainUI, false);
    ShowBattleObject(fireUI, false);
    if (OverridePostProcess* warning = screenEffect.Get()) warning->StopFlgON();
    // The state has already changed, so property updates that arrive during this second are
    // ignored and resultType stays as it was when the race ended.
    StartSequence(AfterSeconds(kResultDelaySeconds, &VsBattleManager::WinLoseDraw));
}

void VsBattleManager::TimeOver() {
    state = State::TimeOver;
    if (PlayerManager* walker = playerManager.Get()) walker->IsFinishSet();
    // Comes after the change of state, so that a property update following from this call cannot
    // alter the result on this device.
    ServiceOf<VersusLink>(world()).SetPlayerGoalState(false);
    ShowBattleObject(mainUI, false);
    ShowBattleObject(fireUI, false);
    if (OverridePostProcess* warning = screenEffect.Get()) warning->StopFlgON();
    StartSequence(AfterSeconds(kResultDelaySeconds, &VsBattleManager::WinLoseDraw));
}

void VsBattleManager::GameOver() {
    state = State::GameOver;
    // Keeps the Ready case of LateUpdate from starting play until Reload has placed a new walker,
    // even if the fade image is already clear.
    respawnPending_ = true;
    if (OverridePostProcess* warning = screenEffect.Get()) warning->StopFlgON();
    if (ew::GameOver* fade = fadeScript.Get()) {
        fade->SetEnabled(true);
        fade->StartFade(kDeathFadeSeconds, true);
    }
}

// Waits, then calls the given member function on this controller, so both ways of ending a race
// share one delay.
Task VsBattleManager::AfterSeconds(double seconds, void (VsBattleManager::*step)()) {
    co_await Seconds(seconds);
    (this->*step)();
}

Task VsBattleManager::ReloadAfter(double seconds) {
    co_await Seconds(seconds);
    co_await Reload();
}

Task VsBattleManager::Reload() {
    // 1.
    if (reloadNow) co_return;
    // A second call during the waits below would delete the new stage copy and make another
    // walker.
    reloadNow = true;
    // 2.
    if (OverridePostProcess* warning = screenEffect.Get()) warning->StopFlgON();
    state = State::Ready;
    if (ew::GameOver* fade = fadeScript.Get()) {
        fade->SetEnabled(true);
        fade->StartFade(kReloadFadeSeconds, false);
    }
    // 3. The dead walker leaves the other device's screen too, not only with this stage copy.
    RemoveOwnWalker();
    StageDelete();
    StartSequence(StageLoad(stageNo));
    // 4.
    co_await Seconds(kWalkerDelaySeconds);
    // The pause before this gives the old copy time to leave the scene, so that PlayerSet finds
    // the marker of the new one; this wait covers a load that takes longer.
    co_await Until([this] { return stageBuilt_; });
    PlayerSet();
    PlayerGet();
    // Cleared only now that the new walker stands. From here the Ready case waits just for the
    // fade to clear.
    respawnPending_ = false;
    Ready();
}

void VsBattleManager::ReloadPush() {
    // Only during the run, and not while a fade is under way.
    if (state != State::Play || AlphaGet() != 0.0f) return;
    // LateUpdate treats 2 as a death that leads to a respawn, while running out of time sets 1.
    // GameOver changes the state at once, so the same death is not handled again there.
    if (PlayerManager* walker = playerManager.Get()) walker->IsGameOverSet(2);
    GameOver();
}

float VsBattleManager::AlphaGet() const {
    const UiImage* image = gameOverUI.Get();
    // With no image the screen counts as clear, so a missing one holds up neither the start of
    // play nor a reload.
    return image ? image->color.a : 0.0f;
}

void VsBattleManager::EntryCountDown() {
    entryTimeLimit -= world().time().deltaTime();
    // The cast drops the fraction: 2.5 shows as 2, and 0.9 already shows as 0, which starts the
    // race.
    entryTimeLeft = static_cast<short>(entryTimeLimit);
    if (Text* t = entryTimerText.Get()) t->text = std::to_string(entryTimeLeft);
}

void VsBattleManager::CountDown() {
    const NetClient* net = Net();
    const double now = net ? net->Time() : pStartTime;
    // Reckoned from the start time instead of adding up frames, so it runs on through a respawn.
    // With a limit of 60, 49.5 seconds give 10.5, shown as 10 with the warning; 59.5 seconds give
    // 0, and the race is over. Without a client the elapsed time is zero and the display stands at
    // the limit.
    timeLeft = static_cast<short>(timeLimit - (now - pStartTime));
    if (Text* t = timerText.Get()) t->text = std::to_string(timeLeft);
    // redTextFlg lets the colour and the screen effect start once, not in each frame of the last
    // seconds.
    if (timeLeft <= 10 && redTextFlg) {
        redTextFlg = false;
        if (Text* t = timerText.Get()) t->color = kTimerWarnColor;
        if (OverridePostProcess* warning = screenEffect.Get()) warning->ScreenColorChange();
    }
}

void VsBattleManager::PlayBattleMusic() {
    AudioManager* audio = AudioManager::Instance(world());
    auto* device = world().GetSystem<DeviceService>();
    if (!audio || !device) return;
    // The one index selects clip, volume and clip set together, so a change to the order of the
    // tunes must also be made in kClassicBattleTune.
    const auto index =
        static_cast<std::size_t>(device->device().Random().Range(0, static_cast<int>(kBattleTuneCount)));
    const auto set =
        index == kClassicBattleTune ? AudioManager::BGMType::Classic : AudioManager::BGMType::VsBattle;
    audio->PlayBGM(set, VsConst::VS_BATTLE_BGM.at(index), VsConst::VS_BATTLE_BGM_VOLUME.at(index),
                   AudioManager::BGM_FADE_SPEED_RATE_HIGH);
}

void VsBattleManager::LateUpdate() {
    switch (state) {
        case State::Stay: {
            if (!entryFlg) break;
            AudioManager* audio = AudioManager::Instance(world());
            // The ready sound and ResultPlayerSet belong to the first frame of the countdown; the
            // flag keeps later frames from repeating them.
            if (!isEntryResultPlayer) {
                if (audio) audio->PlaySE(VsConst::VS_READY_SE, VsConst::VS_READY_SE_VOLUME, 0);
                // A device that has seen the master client change during the battle skips this,
                // even if it now holds the role.
                if (IsMasterClient() && !masterSwitcheFlg) ResultPlayerSet();
                isEntryResultPlayer = true;
            }
            ShowBattleObject(vsCountUI, true);
            EntryCountDown();
            // Truncation makes 0 cover everything between 1 and -1, so a slow frame would have to
            // last two seconds or more to step over it.
            if (entryTimeLeft != 0) break;
            const NetClient* net = Net();
            // The zero point for CountDown, taken once as the entry countdown ends; Reload leaves
            // it alone.
            pStartTime = net ? net->Time() : 0;
            ShowBattleObject(vsCountDwonUI, false);
            ShowBattleObject(vsCountGoUI, true);
            ShowBattleObject(reloadButton, true);
            PlayBattleMusic();
            if (audio) audio->PlaySE(VsConst::VS_GO_SE, VsConst::VS_GO_SE_VOLUME, 0);
            entryFlg = false;
            Ready();
            break;
        }
        case State::Ready: {
            // After a death both must clear: the new walker has to stand and the fade image has to
            // reach zero alpha.
            if (respawnPending_ || AlphaGet() != 0.0f) break;
            // The start platform opens: the box of the marker's parent goes.
            if (GameObject* marker = world().FindWithTag(Tag::PlayerDummy))
                if (Transform* platform = marker->transform().parent())
                    if (auto* box = platform->gameObject().GetComponent<BoxCollider>())
                        box->SetEnabled(false);
            GameStart();
            break;
        }
        case State::Play: {
            CountDown();
            // The checks run in order of rank: time, goal, death, tap. Each tests the state again
            // because the one before may have ended the run, so a goal seen in the frame in which
            // time runs out still ends as TimeOver.
            if (state == State::Play && timeLeft <= 0) {
                if (PlayerManager* walker = playerManager.Get()) walker->IsGameOverSet(1);
                TimeOver();
            }
            if (state == State::Play && goalFlg) GameClear();
            if (state == State::Play)
                if (PlayerManager* walker = playerManager.Get();
                    walker && walker->IsGameOverGet() && walker->IsGameOverGetNo() == 2)
                    GameOver();
            const Input* input = world().GetSystem<Input>();
            if (state == State::Play && input && input->GetPointerDown()) TapFire();
            break;
        }
        case State::GameOver:
            // Leaving GameOver after a single frame starts exactly one ReloadAfter;
            // respawnPending_ then holds the Ready case until it is done.
            state = State::Ready;
            StartSequence(ReloadAfter(kDeathReloadSeconds));
            break;
        case State::GameClear:
        case State::TimeOver:
            break;
    }
}

// --- taps ----------------------------------------------------------------------------------------

void VsBattleManager::TapFire() {
    // 1. No test whether the pointer is over the interface: the tap layers decide.
    const Camera* camera = mainCamera.Get();
    if (!camera) return;
    const auto hit = CastTap(world(), *camera, kBattleTapRadius, stageLayer);
    if (!hit) return;
    // 2.
    tapObject = hit->gameObject;
    // An interface object hit by the cast swallows the tap: no flame is shown and the tap manager
    // is not asked.
    if (world().layers().NameOf(tapObject->layer()) == LayerName::UI) return;
    // 3.
    ShowTapFlame(world(), tapfire.Get(), tapfireParticle.Get(), hit->point);
    // 4.
    ShowBattleObject(effectAddFire, true);
    if (GameObject* ui = effectFireUI.Get())
        if (auto* p = ui->GetComponentInChildren<ParticleSystem>(true)) p->Play();
    // 5.
    if (TapManager* taps = Taps()) taps->TapObjCheck(*tapObject, tapObject->tag, std::nullopt);
}

// --- networking notifications ----------------------------------------------------------------------

void VsBattleManager::OnPlayerPropertiesUpdate(const NetPlayer&, const wire::Properties&) {
    // Once the race has ended the result is fixed; a player's goal mark being taken off afterwards
    // must not change it.
    if (state == State::GameClear || state == State::TimeOver) return;
    EvaluatePlayers();
}

// Counts afresh over the players in the room instead of using the reported change, so the outcome
// does not depend on which property arrived last. entryFlg and goalFlg are only ever set here, not
// cleared.
void VsBattleManager::EvaluatePlayers() {
    const NetClient* net = Net();
    if (!net || !net->room()) return;
    int entered = 0;
    std::vector<std::int32_t> atGoal;
    for (const auto& [actor, p] : net->room()->players) {
        if (PropertyAs<bool>(p.properties, VsNetworkLink::ENTRY_PROPERTY).value_or(false)) ++entered;
        if (PropertyAs<bool>(p.properties, VsNetworkLink::GOAL_PROPERTY).value_or(false))
            atGoal.push_back(
                PropertyAs<std::int32_t>(p.properties, VsNetworkLink::PLAYER_PROPERTY).value_or(actor));
    }
    const NetworkManager* manager = NetworkManager::Current();
    const bool single = manager && manager->testEnable;
    // A test room holds one player, so a single entry is enough there.
    if (entered == 2 || (single && entered == 1)) entryFlg = true;
    // Both goals count as a draw as long as the first has not yet ended the race on this device.
    if (atGoal.size() == 2) {
        resultType = Result::Draw;
        goalFlg = true;
    } else if (atGoal.size() == 1) {
        goalFlg = true;
        // With player 2 alone at the goal, the device whose local actor is 2 gets Win and the
        // other gets Lose. A player without a number property is compared by actor number.
        resultType = atGoal.front() == net->LocalActor() ? Result::Win : Result::Lose;
    } else if (!goalFlg) {
        // Nobody at the goal: a draw unless a goal is already waiting to end the race. The winner
        // takes its "go" off at its result, which reaches a device still in Ready (respawning, or
        // before its fade cleared); that must not turn its pending loss into a draw.
        resultType = Result::Draw;
    }
}

void VsBattleManager::OnMasterClientSwitched(const NetPlayer&) {
    masterSwitcheFlg = true;
}

void VsBattleManager::OnLeftRoom() {
    // The tap manager takes over the leaving where there is one; without it the lobby is loaded
    // directly, so the player is not left in a battle without a room.
    if (TapManager* taps = Taps())
        taps->OnLeftRoom();
    else
        LoadMenuScene(world(), SceneName::VSLobby);
}

}  // namespace ew
