// The end of a battle on VsBattleManager: the result stage's copies, the score and its saving, the
// life bonus, the result screen with its lights, calls and music, the unlock panels, the banner
// and the rewarded point.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <utility>
#include <vector>

#include "audio/AudioManager.h"
#include "classic/PlayerManager.h"
#include "foundation/ClassicConst.h"
#include "foundation/SaveConst.h"
#include "foundation/SaveData.h"
#include "foundation/Tags.h"
#include "foundation/UnlockAnnouncement.h"
#include "foundation/VsConst.h"
#include "platform/core/GameObject.h"
#include "platform/core/ServiceSlot.h"
#include "platform/core/World.h"
#include "platform/device/DeviceService.h"
#include "platform/net/NetClient.h"
#include "platform/net/NetworkView.h"
#include "platform/render/ParticleSystem.h"
#include "platform/render/Renderer.h"
#include "platform/ui/Text.h"
#include "progression/AnalyticsSend.h"
#include "progression/Unlock.h"
#include "services/AdConst.h"
#include "services/AnalyticsConst.h"
#include "versus/VsBattleManager.h"
#include "versus/VsNetworkLink.h"

namespace ew {
namespace {

constexpr Color kDrawColor{1, 1, 1, 1};
constexpr Color kLoseColor{0, 0, 0, 1};
constexpr Color kWinColor{1, 0.92f, 0.016f, 1};
// A draw keeps full ambient light. A win or a loss drops it to 0.3 a channel, and ResultOpen then
// swaps the directional light for the one on the winner's side.
constexpr Color kDrawAmbient{1, 1, 1, 1};
constexpr Color kDimAmbient{0.3f, 0.3f, 0.3f, 1};
constexpr int kResultButtons = 3;    // vsResultUI's child with the buttons that lead on
constexpr int kResultLifeBonus = 4;  // ... and the one with the life bonus
constexpr double kResultOpenDelay = 1.0;
constexpr double kResultJingleDelay = 0.5;
constexpr double kResultMusicDelay = 3.0;
constexpr double kDrawMusicDelay = 3.3;
constexpr double kUnlockDelay = 2.0;

// An unset handle, or one whose object is gone, is skipped, so callers can pass scene fields
// without checking them.
void SetShown(const Handle<GameObject>& object, bool visible) {
    if (GameObject* o = object.Get()) o->SetActive(visible);
}

void SetResultText(const Handle<Text>& text, const std::string& line, Color color) {
    if (Text* t = text.Get()) {
        t->text = line;
        t->color = color;
    }
}

// An object already marked for destruction can still be found by its tag, so it is treated as
// missing here. Callers get null for a missing copy and for one without a PlayerManager alike.
PlayerManager* WalkerTagged(World& world, std::string_view tag) {
    GameObject* copy = world.FindWithTag(tag);
    return copy && !copy->destroyPending() ? copy->GetComponent<PlayerManager>() : nullptr;
}

}  // namespace

// Makes one room-owned copy of each player's walker on the result stage. The walkers must still
// exist when this runs, so it has to come before WinLoseDraw, which removes the own one. Without
// both stands or a client nothing is made.
void VsBattleManager::ResultPlayerSet() {
    // 1.
    GameObject* side1 = world().FindWithTag(Tag::ResultPlayerDummy);
    GameObject* side2 = world().FindWithTag(Tag::ResultPlayerDummy2);
    NetClient* net = Net();
    if (!side1 || !side2 || !net) return;
    // 2. The copies are the room's, so they stay when either player leaves.
    for (GameObject* walker : world().FindGameObjectsWithTag(Tag::PlayerBody)) {
        const NetworkView* view = walker->GetComponent<NetworkView>();
        // Only walkers that belong to a player are copied: those without a network id and those
        // the room already owns are passed over.
        if (!view || view->viewId() == 0 || view->isRoomObject()) continue;
        std::string name = view->prefabName().empty() ? walker->name : view->prefabName();
        // The name must match a prefab for the object factory, so the seven characters of the
        // suffix are cut: "Hero(Clone)" becomes "Hero".
        if (const auto clone = name.find("(Clone)"); clone != std::string::npos) name.erase(clone, 7);
        // The caller's own walker takes the first stand. This agrees with the numbering in
        // ResultOpen, where player 1 is the master client's, when the master client is the caller.
        const Vec3 at = (view->IsMine() ? side1 : side2)->transform().position();
        if (GameObject* copy = net->InstantiateRoomObject(name, at, EulerToQuat({0, 180, 0})))
            copy->tag = Tag::Respawn;
    }
}

// Settles the battle by resultType, which must be final by now. It raises the entry, win and score
// totals on each call, so it must run once per battle. The totals are changed first, then saved,
// and only then does the timed result sequence start.
void VsBattleManager::WinLoseDraw() {
    // 1.
    AudioManager* audio = AudioManager::Instance(world());
    if (audio) audio->FadeOutBGM(AudioManager::BGM_FADE_SPEED_RATE_LOW);
    // 2. The own walker goes from the other device's stage as well.
    RemoveOwnWalker();
    StageDelete();
    // 3.
    myEntryNum += 1;
    // 4.
    Renderer* renderer = world().GetSystem<Renderer>();
    switch (resultType) {
        case Result::Draw:
            SetResultText(resultText, "DRAW", kDrawColor);
            if (Text* t = ScoreText.Get()) t->text = std::to_string(VsConst::VS_DRAW_SCORE);
            myScore += VsConst::VS_DRAW_SCORE;
            SetShown(rewardsScoreUI, true);
            if (renderer) renderer->SetAmbientLight(kDrawAmbient);
            break;
        case Result::Lose:
            SetResultText(resultText, "LOSE...", kLoseColor);
            if (Text* t = ScoreText.Get()) t->text = std::to_string(VsConst::VS_LOSE_SCORE);
            myScore += VsConst::VS_LOSE_SCORE;
            SetShown(rewardsScoreUI, false);
            if (renderer) renderer->SetAmbientLight(kDimAmbient);
            break;
        case Result::Win:
            SetResultText(resultText, "WIN!", kWinColor);
            if (Text* t = ScoreText.Get()) t->text = std::to_string(VsConst::VS_WIN_SCORE);
            myWinNum += 1;
            myScore += VsConst::VS_WIN_SCORE;
            // The bonus goes to the save on its own, apart from the totals that SaveGameData
            // writes below.
            LifeBounus();
            SetShown(rewardsScoreUI, true);
            if (renderer) renderer->SetAmbientLight(kDimAmbient);
            break;
    }
    // 5.
    SetShown(resultCamera, true);
    // 6.
    SaveGameData();
    // 7.
    StartSequence(ResultOpen());
    // 8.
    if (NetClient* net = Net(); net && net->InRoom())
        net->SetLocalPlayerProperties({{VsNetworkLink::GOAL_PROPERTY, std::monostate{}},
                                       {VsNetworkLink::ENTRY_PROPERTY, std::monostate{}}});
}

// Writes whole totals, not differences, so the three fields must already include the earlier
// battles. Calling it twice with the same fields changes nothing.
void VsBattleManager::SaveGameData() {
    SaveData& save = SaveData::Of(world());
    save.SetInt(SaveConst::KEY_VSENTRY, myEntryNum);
    save.SetInt(SaveConst::KEY_VSWIN, myWinNum);
    save.SetInt(SaveConst::KEY_SCORE, myScore);
    save.Save();
}

// Grants extra lives after a win, if any are lacking and the draws allow it. lifeBonus_ is cleared
// first, so each early return leaves it at 0.
void VsBattleManager::LifeBounus() {
    lifeBonus_ = 0;
    SaveData& save = SaveData::Of(world());
    // 1.
    const int life = save.GetInt(SaveConst::KEY_VSLIFE, VsConst::VS_MAX_LIFE);
    // 2.
    auto* device = world().GetSystem<DeviceService>();
    // With no stored value the life count reads as the maximum, which ends here. The tests run
    // left to right, so the random draw is made only when a life is lacking and the device service
    // exists.
    if (life >= VsConst::VS_MAX_LIFE || !device || device->device().Random().Range(0, 2) == 0) return;
    // 3. A pick that lands past the last weight (a draw of exactly 1) grants nothing and shows nothing.
    const int bonus = Choose();
    if (bonus <= 0) return;
    lifeBonus_ = bonus;
    if (Text* t = winBonusText.Get()) t->text = "+" + std::to_string(bonus);
    // This only switches the child on. The panel around it is shown later, by ResultOpen.
    ShowResultChild(kResultLifeBonus);
    // The sum is capped: one life short of the maximum, a bonus of 5 stores just one more, while
    // the text and lifeBonus_ keep the 5.
    save.SetInt(SaveConst::KEY_VSLIFE, std::min(life + bonus, VsConst::VS_MAX_LIFE));
    save.Save();
}

// Weighted pick: a random point on the summed weights is walked down entry by entry. With 60, 30
// and 10 the total is 100; a draw of 0.75 gives 75, which is not below 60, so 15 is left, and that
// is below 30: 3 lives. An empty list gives 0.
int VsBattleManager::Choose() {
    float total = 0;
    for (const auto& [lives, weight] : lifeDropDict) total += weight;
    auto* device = world().GetSystem<DeviceService>();
    if (!device) return 0;
    float pick = device->device().Random().Value() * total;
    for (const auto& [lives, weight] : lifeDropDict) {
        if (pick < weight) return lives;
        pick -= weight;
    }
    return 0;
}

void VsBattleManager::ShowResultChild(int position) {
    GameObject* panel = vsResultUI.Get();
    // The negative test must come before the cast, which would turn -1 into a huge index. A
    // position past the last child is ignored.
    if (!panel || position < 0 || static_cast<std::size_t>(position) >= panel->transform().childCount())
        return;
    panel->transform().GetChild(static_cast<std::size_t>(position))->gameObject().SetActive(true);
}

// Runs the result screen as a timed sequence. The audio runs in sequences of its own, so the wait
// for the unlock panels does not hold back the music. resultType is read after the first delay and
// must not change in between.
Task VsBattleManager::ResultOpen() {
    // 1.
    ShowBannerAd();
    co_await Seconds(kResultOpenDelay);
    // 2.
    if (AudioManager* audio = AudioManager::Instance(world()))
        audio->PlaySE(ClassicConst::RESULT_SE, ClassicConst::RESULT_SE_VOLUME, 0);
    SetShown(vsResultUI, true);
    // 3. The light marks the winner's side: player 1 is the master client's (left), player 2 the
    // guest's; a guest that became master keeps its side.
    const bool playerTwo = !IsMasterClient() || masterSwitcheFlg;
    switch (resultType) {
        case Result::Draw:
            SendResultAnimation(0);
            StartSequence(DrawAudio());
            break;
        case Result::Lose:
            SetShown(DirectionalLight, false);
            // The winner is the other player here: a losing player 2 lights the left side and
            // sends 1, a losing player 1 lights the right and sends 2. The win case below mirrors
            // this, so both devices light the same side.
            SetShown(playerTwo ? LeftLight : RightLight, true);
            SendResultAnimation(playerTwo ? 1 : 2);
            StartSequence(LoseAudio());
            break;
        case Result::Win:
            SetShown(DirectionalLight, false);
            SetShown(paper, true);
            if (ParticleSystem* p = paperParticle.Get()) p->Play();
            SetShown(playerTwo ? RightLight : LeftLight, true);
            SendResultAnimation(playerTwo ? 2 : 1);
            StartSequence(WinAudio());
            break;
    }
    // 4.
    ::ew::Unlock check(world(), ::ew::Unlock::PLAY);
    std::vector<int> charNos;
    for (const CloakCharacter& chara : check.UnlockCheck()) charNos.push_back(chara._charNo);
    // The buttons that lead on appear at once when nothing was unlocked; otherwise Unlock shows
    // them after its last panel.
    if (charNos.empty()) {
        ShowResultChild(kResultButtons);
    } else {
        StartSequence(Unlock(std::move(charNos)));
    }
}

// The winner is 1 or 2, and 0 stands for a draw. Both devices reach this call, but only the master
// client goes on, so each copy is told its outcome once.
void VsBattleManager::SendResultAnimation(int winner) {
    if (!IsMasterClient()) return;
    // A copy may be missing (its player left before the entry step): only those there are called.
    PlayerManager* one = WalkerTagged(world(), Tag::ResultPlayer1);
    PlayerManager* two = WalkerTagged(world(), Tag::ResultPlayer2);
    switch (winner) {
        case 1:
            if (one) one->WinRPC();
            if (two) two->LoseRPC();
            break;
        case 2:
            if (one) one->LoseRPC();
            if (two) two->WinRPC();
            break;
        default:
            if (one) one->DrawRPC();
            if (two) two->DrawRPC();
            break;
    }
}

Task VsBattleManager::WinAudio() {
    co_await Seconds(kResultJingleDelay);
    AudioManager* audio = AudioManager::Instance(world());
    if (audio) audio->PlaySE(VsConst::VS_RESULT_WIN_SE, VsConst::VS_RESULT_WIN_SE_VOLUME, 0);
    co_await Seconds(kResultMusicDelay);
    // The manager is looked up again after the wait, since a pointer taken before it may no longer
    // be valid.
    audio = AudioManager::Instance(world());
    if (audio)
        audio->PlayBGM(AudioManager::BGMType::VsBattle, VsConst::VS_RESULT_WIN_BGM,
                       VsConst::VS_RESULT_WIN_BGM_VOLUME, AudioManager::BGM_FADE_SPEED_RATE_HIGH);
}

Task VsBattleManager::LoseAudio() {
    co_await Seconds(kResultJingleDelay);
    AudioManager* audio = AudioManager::Instance(world());
    if (audio) audio->PlaySE(VsConst::VS_RESULT_LOSE_SE, VsConst::VS_RESULT_LOSE_SE_VOLUME, 0);
    co_await Seconds(kResultMusicDelay);
    audio = AudioManager::Instance(world());
    if (audio)
        audio->PlayBGM(AudioManager::BGMType::VsBattle, VsConst::VS_RESULT_LOSE_BGM,
                       VsConst::VS_RESULT_LOSE_BGM_VOLUME, AudioManager::BGM_FADE_SPEED_RATE_HIGH);
}

Task VsBattleManager::DrawAudio() {
    co_await Seconds(kDrawMusicDelay);
    if (AudioManager* audio = AudioManager::Instance(world()))
        audio->PlayBGM(AudioManager::BGMType::VsBattle, VsConst::VS_RESULT_DRAW_BGM,
                       VsConst::VS_RESULT_DRAW_BGM_VOLUME, AudioManager::BGM_FADE_SPEED_RATE_HIGH);
}

// The numbers are taken by value because the sequence outlives the call: a reference would dangle
// after the first wait.
Task VsBattleManager::Unlock(std::vector<int> charNos) {
    // 1.
    co_await Seconds(kUnlockDelay);
    SetShown(DirectionalLight, true);
    // 2. The scene's unlock panel shows one character after another, each until its OK.
    isUnlockOK = false;
    // The callback holds a handle rather than this, so an OK that arrives after the controller is
    // gone does nothing.
    auto done = [self = Handle<VsBattleManager>(this)] {
        if (VsBattleManager* battle = self.Get()) battle->isUnlockOK = true;
    };
    // When the announcement is refused, the flag is set here, as the wait below would otherwise
    // never end.
    if (!ServiceOf<UnlockAnnouncement>(world()).AnnounceUnlocks(charNos, {}, done)) isUnlockOK = true;
    co_await Until([this] { return isUnlockOK; });
    // 3.
    SetShown(DirectionalLight, false);
    ShowResultChild(kResultButtons);
}

void VsBattleManager::ShowBannerAd() {
    // A battle that ended by time-over shows none; readiness is the ad service's.
    if (state == State::GameClear) ServiceOf<AdService>(world()).ShowBannerAd();
}

void VsBattleManager::OnAdsDidFinish(const std::string& placementId, AdService::ShowResult result) {
    // Only a showing watched to its end, on a placement that carries a reward, gets past this
    // line.
    if (result != AdService::ShowResult::Finished || !AdConst::PlacementReward(placementId)) return;
    // The point is offered after a win or a draw, and paid once.
    if (rewardPaid_ || (state != State::GameClear && state != State::TimeOver) || resultType == Result::Lose)
        return;
    rewardPaid_ = true;
    // 1.
    if (AudioManager* audio = AudioManager::Instance(world())) audio->SetVolumeALL();
    // 2.
    SetShown(rewardsScoreUI, false);
    // 3.
    if (Text* t = ScoreText.Get()) t->text = std::to_string(std::atoi(t->text.c_str()) + 1);
    // 4.
    SendAnalyticsEvent(world(),
                       resultType == Result::Draw ? AnalyticsConst::KEY_036 : AnalyticsConst::KEY_035);
    // 5.
    SaveData& save = SaveData::Of(world());
    // The stored score is the battle's total plus the point. myScore itself stays as it was, so a
    // later SaveGameData would write the total without the point.
    save.SetInt(SaveConst::KEY_SCORE, myScore + 1);
    save.Save();
    // 6.
    world().time().SetTimeScale(1);
}

}  // namespace ew
