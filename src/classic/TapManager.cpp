/*
 * Turns button actions into scene loads, panel switches, saved values and calls to the stage's
 * controller, and burns away tapped stage objects. Awake looks up the controller once, and
 * handlers test its handle on use, because it stays empty in the versus battle and in scenes
 * without one. Actions with an unlock point pass UnlockCheck before doing anything else. Tapped
 * objects come in through TapObjCheck, where a table row picked by tag decides on their reaction
 * and on the tint that ends in their removal.
 */
#include "classic/TapManager.h"

#include <vector>

#include "classic/GameManager.h"
#include "foundation/ClassicConst.h"
#include "foundation/FireTarget.h"
#include "foundation/SaveConst.h"
#include "foundation/SaveData.h"
#include "foundation/SceneNames.h"
#include "foundation/Tags.h"
#include "foundation/TapFireTable.h"
#include "foundation/VersusLink.h"
#include "foundation/VsConst.h"
#include "menu/MenuSceneLoad.h"
#include "menu/MenuSound.h"
#include "menu/StageSelect.h"
#include "platform/ads/AdService.h"
#include "platform/core/GameObject.h"
#include "platform/core/ServiceSlot.h"
#include "platform/core/World.h"
#include "platform/device/DeviceService.h"
#include "platform/render/MeshRenderer.h"
#include "progression/AnalyticsSend.h"
#include "progression/UnlockConst.h"
#include "services/AnalyticsConst.h"

namespace ew {

namespace {

// A handle that is unset, or whose object is gone, is passed over, so handlers can switch panels
// that the current scene lacks.
void SetActive(const Handle<GameObject>& object, bool active) {
    if (GameObject* o = object.Get()) o->SetActive(active);
}

}  // namespace

void TapManager::DescribeFields(FieldList<TapManager>& f) {
    f.Field("scrollUI", &TapManager::scrollUI)
        .Field("scrollHomeUI", &TapManager::scrollHomeUI)
        .Field("scrollHomeUI2", &TapManager::scrollHomeUI2)
        .Field("selectUI", &TapManager::selectUI)
        .Field("rewardsUI", &TapManager::rewardsUI)
        .Field("rewardsRedPortionUI", &TapManager::rewardsRedPortionUI)
        .Field("privacyPolicyUrl", &TapManager::privacyPolicyUrl);
}

// Actions are registered under these strings, so a method can be renamed as long as its string
// stays the same.
void TapManager::DescribeUiActions(UiActionList<TapManager>& a) {
    a.Action("Home", &TapManager::Home)
        .Action("Reload", &TapManager::Reload)
        .Action("VsReload", &TapManager::VsReload)
        .Action("Config", &TapManager::Config)
        .Action("PrivacyPolicy", &TapManager::PrivacyPolicy)
        .Action("Classic", &TapManager::Classic)
        .Action("Beginner", &TapManager::Beginner)
        .Action("Easy", &TapManager::Easy)
        .Action("Normal", &TapManager::Normal)
        .Action("Hard", &TapManager::Hard)
        .Action("Expert", &TapManager::Expert)
        .Action("SceneTransitioner", &TapManager::SceneTransitioner)
        .Action("Vs", &TapManager::Vs)
        .Action("Cloak", &TapManager::Cloak)
        .Action("VsReturn", &TapManager::VsReturn)
        .Action("UseBluePortion", &TapManager::UseBluePortion)
        .Action("RewardedVs", &TapManager::RewardedVs)
        .Action("RewardedCoin", &TapManager::RewardedCoin)
        .Action("RewardedScore", &TapManager::RewardedScore)
        .Action("NextStage", &TapManager::NextStage)
        .Action("Cancel", &TapManager::Cancel)
        .Action("TestConfig", &TapManager::TestConfig)
        .Action("TestGoal", &TapManager::TestGoal);
}

void TapManager::Awake() {
    // Kept in the versus battle too; there only gameManagerScript stays empty.
    gameManager = world().FindWithTag(Tag::GameManager);
    GameObject* manager = gameManager.Get();
    if (!manager) return;
    // The versus battle's controller comes with the versus mode; there this keeps no Classic one.
    if (world().activeSceneName() == SceneName::VSBattle) return;
    gameManagerScript = manager->GetComponent<GameManager>();
}

// --- sounds --------------------------------------------------------------------------------------

void TapManager::PlayTapPositiveSE() {
    PlayMenuSE(world(), ClassicConst::TAP_BUTTON_POSITIVE_SE, ClassicConst::TAP_BUTTON_POSITIVE_SE_VOLUME);
}

void TapManager::PlayLockSE() {
    PlayMenuSE(world(), ClassicConst::LOCK_SE, ClassicConst::LOCK_SE_VOLUME);
}

// --- home menu and Classic play ------------------------------------------------------------------

void TapManager::Home() {
    PlayTapPositiveSE();
    if (GameManager* gm = gameManagerScript.Get()) gm->Home();
    // The reverse of the panel switch that Classic makes.
    SetActive(scrollHomeUI, false);
    SetActive(scrollHomeUI2, true);
}

void TapManager::Reload() {
    PlayTapPositiveSE();
    // The reload sequence is started on the GameManager, not on this component.
    if (GameManager* gm = gameManagerScript.Get()) gm->StartSequence(gm->Reload(0));
    SetActive(scrollHomeUI, false);
    SetActive(scrollHomeUI2, false);
    SetActive(scrollUI, false);
}

void TapManager::Config() {
    PlayTapPositiveSE();
    LoadMenuScene(world(), SceneName::Option);
}

void TapManager::PrivacyPolicy() {
    PlayTapPositiveSE();
    // The device opens only http(s) addresses of sane form and refuses everything else.
    if (auto* device = world().GetSystem<DeviceService>()) device->device().OpenUrl(privacyPolicyUrl);
}

void TapManager::NextStage() {
    GameManager* gm = gameManagerScript.Get();
    // Tested before the sound, so a tap during a pause has no effect at all. Without a controller
    // only the sound plays.
    if (gm && gm->isPause) return;
    PlayTapPositiveSE();
    if (gm) gm->NextStage();
}

void TapManager::TestConfig() {
    SetActive(scrollUI, true);
}

void TapManager::TestGoal() {
    if (GameManager* gm = gameManagerScript.Get()) gm->TestGoal();
}

// --- levels and stage lists ----------------------------------------------------------------------

bool TapManager::UnlockCheck(int unlockPoint) {
    // Reaching the point itself is enough: with a point of 20, a saved 19 is refused and 20
    // passes. A missing value counts as 0. A refusal has already played the lock sound, so callers
    // just return.
    if (SaveData::Of(world()).GetInt(SaveConst::KEY_REACH_STAGE, 0) >= unlockPoint) return true;
    PlayLockSE();
    return false;
}

void TapManager::Classic() {
    if (!UnlockCheck(UnlockConst::ClassicPoint)) return;
    PlayTapPositiveSE();
    SetActive(scrollHomeUI2, false);
    SetActive(scrollHomeUI, true);
}

// The saved stage leads to one of three results. With an unlock point of 10 and a threshold of 20,
// for example, 5 gives only the lock sound, 15 goes straight to the Classic scene and 20 opens the
// level's stage list.
void TapManager::LevelSelect(int unlockPoint, int listThreshold, const std::string& lvName) {
    if (!UnlockCheck(unlockPoint)) return;
    PlayTapPositiveSE();
    if (SaveData::Of(world()).GetInt(SaveConst::KEY_REACH_STAGE, 0) < listThreshold) {
        SceneTransitioner();
    } else {
        SelectuiON(lvName);
    }
}

// The five levels use LEVEL_CEPARATE by position, from 0 here to 4 for Expert, so the array's
// order must match theirs.
void TapManager::Beginner() {
    LevelSelect(UnlockConst::BegginerPoint, ClassicConst::LEVEL_CEPARATE[0], "Beginner");
}
void TapManager::Easy() {
    LevelSelect(UnlockConst::EasyPoint, ClassicConst::LEVEL_CEPARATE[1], "Easy");
}
void TapManager::Normal() {
    LevelSelect(UnlockConst::NormalPoint, ClassicConst::LEVEL_CEPARATE[2], "Normal");
}
void TapManager::Hard() {
    LevelSelect(UnlockConst::HardPoint, ClassicConst::LEVEL_CEPARATE[3], "Hard");
}
void TapManager::Expert() {
    LevelSelect(UnlockConst::ExpertPoint, ClassicConst::LEVEL_CEPARATE[4], "Expert");
}

void TapManager::SelectuiON(const std::string& lvName) {
    // Set before the list is switched on, so that code woken with the list already finds the new
    // level.
    StageSelect::isLevel = lvName;
    // The lookup replaces whatever selectUI held. The tagged object's own active state is left
    // alone; its first child is what gets shown, and without a child nothing appears.
    selectUI = world().FindWithTag(Tag::StageSelect);
    GameObject* select = selectUI.Get();
    if (select && select->transform().childCount() > 0)
        select->transform().GetChild(0)->gameObject().SetActive(true);
}

void TapManager::SceneTransitioner() {
    // This static value outlives a scene change, so it is cleared here; otherwise a stage number
    // set earlier would carry over into the Classic scene.
    StageSelect::isSelectStageNo = 0;
    LoadMenuScene(world(), SceneName::Classic);
}

// --- closet, versus and potions ------------------------------------------------------------------

void TapManager::Vs() {
    if (!UnlockCheck(UnlockConst::VsPoint)) return;
    PlayTapPositiveSE();
    LoadMenuScene(world(), SceneName::VSLobby);
}

void TapManager::Cloak() {
    if (!UnlockCheck(UnlockConst::CloakPoint)) return;
    PlayTapPositiveSE();
    LoadMenuScene(world(), SceneName::Cloak);
}

void TapManager::VsReload() {
    ServiceOf<VersusLink>(world()).VsBattleReload();
}

void TapManager::VsReturn() {
    PlayTapPositiveSE();
    // Only asks to leave. The lobby scene is loaded by OnLeftRoom, not here.
    ServiceOf<VersusLink>(world()).LeaveRoom();
}

void TapManager::OnLeftRoom() {
    LoadMenuScene(world(), SceneName::VSLobby);
}

void TapManager::Cancel() {
    // The connection is cancelled through the tagged network object; in a scene without one this
    // does nothing.
    if (GameObject* network = world().FindWithTag(Tag::NetworkManager))
        ServiceOf<VersusLink>(world()).ConnectCancel(*network);
}

void TapManager::UseBluePortion() {
    SaveData& save = SaveData::Of(world());
    const int potions = save.GetInt(SaveConst::KEY_BLUE_PORTION, 0);
    if (potions <= 0) {
        PlayLockSE();
        return;
    }
    PlayTapPositiveSE();
    // Both values are set before the single Save, so the spent potion and the refill are stored
    // together, ahead of the scene change. With 3 potions, 2 remain, and the life becomes
    // VS_MAX_LIFE whatever it was: it is set, not added to.
    save.SetInt(SaveConst::KEY_BLUE_PORTION, potions - 1);
    save.SetInt(SaveConst::KEY_VSLIFE, VsConst::VS_MAX_LIFE);
    save.Save();
    LoadMenuScene(world(), SceneName::VSLobby);
}

// --- rewarded videos -----------------------------------------------------------------------------

void TapManager::RewardedVs() {
    SendAnalyticsEvent(world(), AnalyticsConst::KEY_054);
    ServiceOf<AdService>(world()).ShowRewardedVideo();
}

void TapManager::RewardedCoin() {
    // Without a controller there is no pause or offer to test, and the video is still requested.
    GameManager* gm = gameManagerScript.Get();
    // The offer pays once per clear: after that a tap asks for no video.
    if (gm && (gm->isPause || !gm->CoinRewardOpen())) return;
    SendAnalyticsEvent(world(), AnalyticsConst::KEY_053);
    PlayTapPositiveSE();
    // Set before the video is requested, so the kind of reward is known by the time the video
    // ends.
    if (gm) gm->RewardsTypeSet(GameManager::RewardType::Coin);
    ServiceOf<AdService>(world()).ShowRewardedVideo();
}

void TapManager::RewardedScore() {
    SendAnalyticsEvent(world(), AnalyticsConst::KEY_055);
    PlayTapPositiveSE();
    ServiceOf<AdService>(world()).ShowRewardedVideo();
}

// --- the dispatcher ------------------------------------------------------------------------------

void TapManager::TapObjCheck(GameObject& tapObj, const std::string& tapObjTag,
                             std::optional<Vec3> tapObjPos) {
    // A tag without a row makes the tap do nothing to the object.
    const TapFireRow* row = TapFireTable::Find(tapObjTag);
    if (!row) return;
    // The object's own reaction comes first, then the tint and removal.
    if (row->call != TapFireRow::Call::None) {
        // Other kinds of call get an empty point even when the tap has a position.
        const std::optional<Vec3> point =
            row->call == TapFireRow::Call::WithTapPoint ? tapObjPos : std::nullopt;
        for (FireTarget* target : tapObj.GetComponents<FireTarget>()) target->CatchFire(point);
    }
    // A row without a tint leaves the object in the stage, since ChangeColor is also what destroys
    // it.
    if (row->tint) StartSequence(ChangeColor(&tapObj, *row->tint, row->seconds));
}

// Runs over several frames, in which the object or a renderer may be destroyed elsewhere. It
// therefore holds handles and looks them up again at each use.
Task TapManager::ChangeColor(Handle<GameObject> tapObj, Color toColor, float duration) {
    // Every material the object draws with moves from its own colour towards toColor.
    struct Tint {
        Handle<MeshRenderer> renderer;
        std::size_t slot;
        Color color;  // the colour now, alpha as at the start
        Color distance;
    };
    std::vector<Tint> tints;
    if (GameObject* object = tapObj.Get()) {
        for (MeshRenderer* renderer : object->GetComponentsInChildren<MeshRenderer>(true)) {
            const auto& materials = renderer->materials();
            for (std::size_t i = 0; i < materials.size(); ++i) {
                // The distance is fixed from this starting colour, which makes the change even
                // over time. Its alpha part is 0: the alpha of toColor is not used.
                const Color from = materials[i]->color;
                tints.push_back(
                    {renderer, i, from, {toColor.r - from.r, toColor.g - from.g, toColor.b - from.b, 0}});
            }
        }
    }
    // With a duration of 0 the loop is skipped, so there is no division by zero and the object
    // goes at once.
    const double endTime = world().time().time() + duration;
    while (world().time().time() < endTime) {
        // The share of the whole change due this frame. Over 2 s with frames of 0.5 s it is 0.25,
        // so a red going from 0.2 to 1.0 gains 0.2 a frame and arrives after four.
        const float step = world().time().deltaTime() / duration;
        for (Tint& t : tints) {
            t.color.r += t.distance.r * step;
            t.color.g += t.distance.g * step;
            t.color.b += t.distance.b * step;
            // The slot is tested again because the renderer's material list may have become
            // shorter since the start.
            if (MeshRenderer* renderer = t.renderer.Get(); renderer && t.slot < renderer->materials().size())
                renderer->materials()[t.slot]->color = t.color;
        }
        co_await NextFrame();
    }
    // Reached once the time is up, even when the object had no materials to tint.
    if (GameObject* object = tapObj.Get()) world().Destroy(*object);
}

}  // namespace ew
