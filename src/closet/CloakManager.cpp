/*
 * Runs the closet screen: Awake counts the visit and starts the music, Start fills the texts and
 * shows the saved character, and from then on the grid buttons call CloakChange or ShowLocked. A
 * choice is saved at once, while model, strip picture and voice follow in sequences that may end
 * many frames later. loadGeneration_ ties a model load and its greeting to the choice that began
 * them, so both give up when a later choice has raised it.
 */
#include "closet/CloakManager.h"

#include <utility>

#include "audio/AudioManager.h"
#include "audio/VoiceChoice.h"
#include "classic/Load.h"
#include "closet/BuyCharacter.h"
#include "closet/CloakCharacterPanel.h"
#include "closet/PictureLoad.h"
#include "closet/PortionText.h"
#include "foundation/ClassicConst.h"
#include "foundation/SaveConst.h"
#include "foundation/SaveData.h"
#include "foundation/SceneData.h"
#include "foundation/SceneNames.h"
#include "foundation/Tags.h"
#include "menu/MenuNumber.h"
#include "menu/MenuSceneLoad.h"
#include "menu/MenuSound.h"
#include "platform/assets/AssetCatalogue.h"
#include "platform/core/GameObject.h"
#include "platform/core/World.h"
#include "platform/device/DeviceService.h"
#include "platform/physics/Rigidbody.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiImage.h"
#include "progression/AnalyticsSend.h"
#include "progression/CloakCharacter.h"
#include "progression/CoinRules.h"
#include "progression/UnlockProgress.h"
#include "services/AnalyticsConst.h"

namespace ew {
namespace {

// How long a newly chosen character's voice set may take to arrive before it says nothing.
constexpr float kVoiceWaitSeconds = 3;

// An empty handle is skipped, here and in Show, so a scene may leave a widget out.
void SetText(const Handle<Text>& text, const std::string& value) {
    if (Text* t = text.Get()) t->text = value;
}

void Show(const Handle<GameObject>& object, bool visible) {
    if (GameObject* o = object.Get()) o->SetActive(visible);
}

}  // namespace

void CloakManager::DescribeFields(FieldList<CloakManager>& f) {
    f.Field("_realityImgReference", &CloakManager::_realityImgReference)
        .Field("charctorStandImg", &CloakManager::charctorStandImg)
        .Field("charctorStandBackImg", &CloakManager::charctorStandBackImg)
        .Field("charNameUI", &CloakManager::charNameUI)
        .Field("realityNameUI", &CloakManager::realityNameUI)
        .Field("reality", &CloakManager::reality)
        .Field("realityImgUI", &CloakManager::realityImgUI)
        .Field("unlockUI", &CloakManager::unlockUI)
        .Field("unlockStandCharaPanel", &CloakManager::unlockStandCharaPanel)
        .Field("unlockStandBackPanel", &CloakManager::unlockStandBackPanel)
        .Field("unlockNameUI", &CloakManager::unlockNameUI)
        .Field("lockPanel", &CloakManager::lockPanel)
        .Field("buyPanel", &CloakManager::buyPanel)
        .Field("coinText", &CloakManager::coinText)
        .Field("unlockInfo1", &CloakManager::unlockInfo1)
        .Field("unlockInfo2", &CloakManager::unlockInfo2)
        .Field("nowNum", &CloakManager::nowNum)
        .Field("endNum", &CloakManager::endNum)
        .Field("progressBar", &CloakManager::progressBar)
        .Field("redPortion", &CloakManager::redPortion)
        .Field("bluePortion", &CloakManager::bluePortion)
        .Field("standTurnSpeed", &CloakManager::standTurnSpeed);
}

void CloakManager::Awake() {
    // 1. The first visit is counted once.
    SaveData& save = SaveData::Of(world());
    // A missing flag reads as 0. Saving right here, not at some later write, keeps a kill during
    // this visit from counting it again.
    if (save.GetInt(SaveConst::KEY_FIRST_CLOAK, 0) == 0) {
        SendAnalyticsEvent(world(), AnalyticsConst::KEY_037);
        save.SetInt(SaveConst::KEY_FIRST_CLOAK, 1);
        save.Save();
    }
    // The closet's music plays once its clip set has loaded (the scene's ScreenMusic names it).
    if (AudioManager* audio = AudioManager::Instance(world())) StartSequence(audio->LoadAudioCloak());
}

void CloakManager::Start() {
    // 4.1 The options screen returns here.
    SceneData::Instance().referer = world().activeSceneName();
    // 4.2
    parentObj = world().FindWithTag(Tag::Stage);
    // 4.3
    ShowCounts();
    // 4.4
    SaveData& save = SaveData::Of(world());
    const auto list = save.GetList(SaveConst::KEY_CHARACTER, std::vector<CloakCharacter>{});
    const int chosen = save.GetInt(SaveConst::KEY_CLOAK, 0);
    // The saved number serves as an index into the list, so its range is checked: a saved 7 with a
    // list of 7 entries, or an empty list, puts no model on the stand. With nothing saved it is 0,
    // the first entry.
    if (chosen >= 0 && static_cast<std::size_t>(chosen) < list.size()) {
        const CloakCharacter& c = list[static_cast<std::size_t>(chosen)];
        // parentObj must be found by now, since LoadChara places the model on it. With no model on
        // show yet, CloakChange goes on although the number may equal the saved one.
        CloakChange(c._charNo, c._charName, c._realityNo, c._realityName);
    }
}

void CloakManager::Update() {
    if (GameObject* stand = parentObj.Get()) {
        Transform& t = stand->transform();
        // At 30 degrees per second a frame of 1/60 s turns the stand by half a degree; the model
        // turns with it as its child. Scaling by the frame time keeps the speed the same at any
        // frame rate.
        const float degrees = standTurnSpeed * world().time().deltaTime();
        t.SetLocalRotation(glm::angleAxis(glm::radians(degrees), Vec3{0, 1, 0}) * t.localRotation());
    }
}

// Takes the counts from the save, where a key that was never written counts as 0.
void CloakManager::ShowCounts() {
    SaveData& save = SaveData::Of(world());
    SetText(coinText, std::to_string(save.GetInt(SaveConst::KEY_COIN, 0)));
    SetText(redPortion, PortionText(save.GetInt(SaveConst::KEY_RED_PORTION, 0)));
    SetText(bluePortion, PortionText(save.GetInt(SaveConst::KEY_BLUE_PORTION, 0)));
}

void CloakManager::CloakChange(int charNo, const std::string& charName, int realityNo,
                               const std::string& realityName) {
    SaveData& save = SaveData::Of(world());
    // 1. The model on show is the saved choice: nothing to change.
    const auto shown = world().FindGameObjectsWithTag(Tag::PlayerBody);
    // The saved number is compared only while a model is on show. When the stand is empty, as on
    // entry or while a load is under way, even the same number has to load.
    if (!shown.empty()) {
        if (charNo == save.GetInt(SaveConst::KEY_CLOAK, 0)) return;
        for (GameObject* model : shown) world().Destroy(*model);
    }
    // 2.
    StartSequence(LoadChara(charNo));
    // 3.
    SetText(charNameUI, charName);
    SetText(realityNameUI, realityName);
    // 4.
    LoadReality(realityNo);
    // 5. Saved before the model arrives, so a kill now keeps the choice.
    save.SetInt(SaveConst::KEY_CLOAK, charNo);
    save.Save();
}

// Loads the character's prefab and puts it on the stand, turned 180 degrees from the stand's
// heading, then hands it to the loader and starts the greeting. The wait may last many frames, so
// the stand and the generation are checked after it.
Task CloakManager::LoadChara(int no) {
    // Raised before any early exit, so this choice cancels an older load even if it finds no
    // prefab of its own.
    const int generation = ++loadGeneration_;
    Load* load = Load::Current();
    auto* catalogue = world().GetSystem<AssetCatalogue>();
    if (!load || !catalogue) co_return;
    const std::string& key = RefKeyAt(load->_charaReference, no);
    // Without a key the catalogue knows, the load ends here: no model appears and the loader keeps
    // the template it had.
    if (key.empty() || !catalogue->Contains(key)) co_return;
    AssetRequest<Prefab> request = catalogue->LoadAsset<Prefab>(key);
    co_await Until([&request] { return request.IsDone(); });
    GameObject* stand = parentObj.Get();
    // If one load took number 3 and a later choice took 4, the first finds 3 != 4 when it finishes
    // and places nothing, so two models never share the stand this way.
    if (!request.Succeeded() || generation != loadGeneration_ || !stand) co_return;
    const Quat facing = stand->transform().rotation() * glm::angleAxis(glm::radians(180.0f), Vec3{0, 1, 0});
    GameObject& model =
        world().Instantiate(*request.result(), stand->transform().position(), facing, &stand->transform());
    // On show only: the stand carries it, physics does not.
    for (Rigidbody* body : model.GetComponentsInChildren<Rigidbody>(true)) {
        body->isKinematic = true;
        body->useGravity = false;
    }
    // The loader gets the prefab, not the copy on the stand whose bodies were just made kinematic.
    // This comes after the generation test, so an overtaken load cannot replace the newer
    // template.
    load->playerChara = request.result();
    load->VoiceSet();
    StartSequence(SayHello(generation));
}

// Waits until the voice clips are there or the time is up, then plays one line picked at random.
// The argument is the generation of the model load, not a character number.
Task CloakManager::SayHello(int generation) {
    Load* load = Load::Current();
    auto* device = world().GetSystem<DeviceService>();
    if (!load || !device) co_return;
    // Begun at time 10, the wait ends at 13 at the latest, so clips that fail to load do not hold
    // the sequence forever.
    const double until = world().time().time() + kVoiceWaitSeconds;
    co_await Until([load, until, this] {
        return !load->PlayerVoiceClips().empty() || world().time().time() >= until;
    });
    // Another choice during the wait silences this greeting; the newer load starts its own.
    if (generation != loadGeneration_) co_return;
    // After a timeout the clip list may still be empty; when no line is picked, nothing is played.
    std::optional<std::string> line =
        PickVoice(load->PlayerVoiceClips(), Voice::VoiceInitial::clear, device->device().Random());
    if (AudioManager* audio = AudioManager::Instance(world()); audio && line)
        audio->PlayVOICE(*line, load->PlayerVoiceVolume(), 0);
}

// Starts the strip's picture and passes along a callback that sizes the strip: tier 0 gives 120 by
// 120, tier 4 gives 600 by 120. The callback holds a handle instead of this, because it may run
// after the manager is gone; the handle then gives null and nothing is touched.
void CloakManager::LoadReality(int no) {
    Handle<CloakManager> self(this);
    std::function<void()> sized = [self, no] {
        if (CloakManager* m = self.Get())
            if (RectTransform* rect = m->reality.Get())
                rect->sizeDelta = {kRealityUnit * static_cast<float>(no + 1), kRealityUnit};
    };
    StartSequence(PutPicture(world(), RefKeyAt(_realityImgReference, no), realityImgUI, std::move(sized)));
}

// The two lists have different keys: the figure goes by character number, the backing by tier
// number.
void CloakManager::UnlockPanelUpdate(int charNo, int realityNo) {
    StartSequence(PutPicture(world(), RefKeyAt(charctorStandImg, charNo), unlockStandCharaPanel));
    StartSequence(PutPicture(world(), RefKeyAt(charctorStandBackImg, realityNo), unlockStandBackPanel));
}

// Both panels sit under one overlay, so the other is hidden first, and the overlay is shown last,
// with the right panel already chosen.
void CloakManager::UnlockActive() {
    Show(buyPanel, false);
    Show(lockPanel, true);
    Show(unlockUI, true);
}

// Opening the buy panel enables its button, which then checks the coins, so ShowLocked fills in
// the price and the grid button before calling this.
void CloakManager::UnlockActiveBuy() {
    Show(lockPanel, false);
    Show(buyPanel, true);
    Show(unlockUI, true);
}

// Three cases: a type with a progress counter shows counter, goal and bar; a type with neither
// counter nor price shows the lock panel; the shop type opens the buy panel. Progress is asked for
// first, so a type reaches the buy panel only if it has none.
void CloakManager::ShowLocked(CloakCharacterPanel& panel) {
    UnlockPanelUpdate(panel._charNo, panel._realityNo);
    SetText(unlockNameUI, panel._charName);
    if (const auto progress = UnlockProgress::Of(world(), panel._unlockType)) {
        SetText(unlockInfo1, progress->info1);
        SetText(unlockInfo2, progress->info2);
        SetText(nowNum, ThreeDigits(progress->counter));
        SetText(endNum, ThreeDigits(panel._unlockPoint));
        if (Slider* bar = progressBar.Get()) bar->SetNormalizedValue(UnlockProgress::Fill(progress->counter, panel._unlockPoint));
        UnlockActive();
        return;
    }
    if (panel._unlockType != CoinRules::SHOP_UNLOCK_TYPE) {
        UnlockActive();
        return;
    }
    // Sold for coins: the price text (child 1) and the buy button (child 2) of the buy panel.
    if (GameObject* buy = buyPanel.Get()) {
        const Transform& t = buy->transform();
        // The constants are positions from 0, so the price at 1 needs at least two children and
        // the button at 2 at least three. A panel with fewer is filled in as far as it goes.
        if (t.childCount() > BuyCharacter::kPriceChild)
            if (Text* price = t.GetChild(BuyCharacter::kPriceChild)->gameObject().GetComponent<Text>())
                price->text = std::to_string(panel._unlockPoint);
        if (t.childCount() > BuyCharacter::kButtonChild)
            if (auto* button = t.GetChild(BuyCharacter::kButtonChild)->gameObject().GetComponent<BuyCharacter>())
                button->charaButton = Handle<CloakCharacterPanel>(&panel);
    }
    UnlockActiveBuy();
}

void CloakManager::ReturnHome() {
    PlayMenuSE(world(), ClassicConst::TAP_BUTTON_CLOSE_SE, ClassicConst::TAP_BUTTON_CLOSE_SE_VOLUME);
    LoadMenuScene(world(), SceneName::Classic);
}

}  // namespace ew
