/*
 * Runs the lobby around three waits: for the record store, the name check and the rewarded video.
 * Awake fills in saved data, registers for ad results and starts the music; Start places the
 * character and asks the store, whose answer sets server_. PreConnect reads server_ and then the
 * lives to choose between a notice, connecting and the rewards panel. A typed name goes from
 * EntryPlayerName to RankingManager and comes back through the answer methods, with checkedName_
 * holding it meanwhile. A finished reward video fills the lives and closes the panel.
 */
#include "versus/VsLobbyManager.h"

#include "audio/AudioManager.h"
#include "classic/Load.h"
#include "foundation/SaveConst.h"
#include "foundation/SaveData.h"
#include "foundation/SceneData.h"
#include "foundation/Tags.h"
#include "foundation/VsConst.h"
#include "menu/LifePanel.h"
#include "platform/cloud/RecordStoreClient.h"
#include "platform/core/GameObject.h"
#include "platform/physics/Rigidbody.h"
#include "platform/core/ServiceSlot.h"
#include "platform/core/World.h"
#include "platform/ui/InputField.h"
#include "platform/ui/Text.h"
#include "progression/AnalyticsSend.h"
#include "ranking/RankingManager.h"
#include "ranking/ScoreRanking.h"
#include "services/AdConst.h"
#include "services/AnalyticsConst.h"
#include "versus/NetworkManager.h"

namespace ew {

namespace {

// An empty handle is skipped, so a scene that leaves one of these objects unset still runs.
void ShowObject(const Handle<GameObject>& object, bool shown) {
    if (GameObject* o = object.Get()) o->SetActive(shown);
}

// A missing object counts as hidden, so in a scene without InputUI, Start goes on to show the
// saved name.
bool Shown(const Handle<GameObject>& object) {
    const GameObject* o = object.Get();
    return o && o->activeSelf();
}

}  // namespace

void VsLobbyManager::DescribeFields(FieldList<VsLobbyManager>& f) {
    f.Field("lifePanel", &VsLobbyManager::lifePanel)
        .Field("scoreText", &VsLobbyManager::scoreText)
        .Field("coinText", &VsLobbyManager::coinText)
        .Field("InputUI", &VsLobbyManager::InputUI)
        .Field("InputUIError", &VsLobbyManager::InputUIError)
        .Field("rewardsUI", &VsLobbyManager::rewardsUI)
        .Field("rewardsBluePortionUI", &VsLobbyManager::rewardsBluePortionUI)
        .Field("backBlackUI", &VsLobbyManager::backBlackUI)
        .Field("loadingUI", &VsLobbyManager::loadingUI)
        .Field("cancelButton", &VsLobbyManager::cancelButton)
        .Field("rankingManager", &VsLobbyManager::rankingManager)
        .Field("inputField", &VsLobbyManager::inputField)
        .Field("playerNameUI", &VsLobbyManager::playerNameUI)
        .Field("noticeUI", &VsLobbyManager::noticeUI)
        .Field("noticeText", &VsLobbyManager::noticeText);
}

void VsLobbyManager::DescribeUiActions(UiActionList<VsLobbyManager>& a) {
    a.Action("PreConnect", &VsLobbyManager::PreConnect)
        .Action("EntryPlayerName", &VsLobbyManager::EntryPlayerName)
        .Action("ConnectCancel", &VsLobbyManager::ConnectCancel)
        .Action("CloseNotice", &VsLobbyManager::CloseNotice)
        .Action("CloseRewards", &VsLobbyManager::CloseRewards);
}

void VsLobbyManager::Awake() {
    SaveData& save = SaveData::Of(world());
    // 1.
    if (save.GetInt(SaveConst::KEY_FIRST_VS, 0) == 0) {
        // Sent once per save: the flag set next makes later visits skip this block.
        SendAnalyticsEvent(world(), AnalyticsConst::KEY_033);
        save.SetInt(SaveConst::KEY_FIRST_VS, 1);
        save.Save();
    }
    // 2.
    adListener_ = ServiceOf<AdService>(world()).AddFinishedListener(
        [self = Handle<VsLobbyManager>(this)](const std::string& placementId, AdService::ShowResult result) {
            // The listener holds a handle rather than a bare pointer, so a result that arrives
            // after the lobby is gone finds nothing to call.
            if (VsLobbyManager* lobby = self.Get()) lobby->OnAdsDidFinish(placementId, result);
        });
    // 3.
    SceneData::Instance().referer = world().activeSceneName();
    // 4.
    if (Text* t = coinText.Get()) t->text = std::to_string(save.GetInt(SaveConst::KEY_COIN, 0));
    // 5.
    playerName = save.GetString(SaveConst::KEY_PNAME, "");
    // The panel's visibility also carries the decision to Start, which shows a name only while
    // this panel is hidden.
    ShowObject(InputUI, playerName.empty());
    // 6. The lobby's clip set loads first; the scene's ScreenMusic starts the lobby tune once it
    // has, and later calls (after a cancel or a time-out) find it loaded.
    if (AudioManager* audio = AudioManager::Instance(world())) StartSequence(audio->LoadAudioVsLobby());
    PlayLobbyBGM();
}

void VsLobbyManager::Start() {
    SaveData& save = SaveData::Of(world());
    // 1.
    parentObj = Handle<GameObject>(world().FindWithTag(Tag::Stage));
    // 2.
    if (Text* t = scoreText.Get()) t->text = std::to_string(save.GetInt(SaveConst::KEY_SCORE, 0));
    // 3. The character stands facing the camera; the walker does not walk in this scene.
    GameObject* stand = parentObj.Get();
    const Load* load = Load::Instance(world());
    if (stand && load && load->playerChara) {
        // Half a turn about the y axis on top of the stand's own rotation: a stand turned by 30
        // degrees gives a character turned by 210.
        const Quat facing = stand->transform().rotation() * glm::angleAxis(glm::radians(180.0f), Vec3{0, 1, 0});
        GameObject& chara =
            world().Instantiate(*load->playerChara, stand->transform().position(), facing, &stand->transform());
        // On show only: the stand carries it, physics does not.
        for (Rigidbody* body : chara.GetComponentsInChildren<Rigidbody>(true)) {
            body->isKinematic = true;
            body->useGravity = false;
        }
    }
    // 4.
    if (!Shown(InputUI)) {
        playerName = save.GetString(SaveConst::KEY_PNAME, "");
        if (Text* t = playerNameUI.Get()) t->text = playerName;
    }
    AskServer();
}

void VsLobbyManager::OnDestroy() {
    // adListener_ is the id Awake got when it registered; the service is reached through the
    // world, not owned by the lobby, so the registration has to be taken back here.
    ServiceOf<AdService>(world()).RemoveFinishedListener(adListener_);
}

// Puts server_ back to Asking, then settles it: at once to Unreachable without a store, otherwise
// when the count's callback runs. In between, PreConnect does not hold a press back.
void VsLobbyManager::AskServer() {
    server_ = Server::Asking;
    auto* store = world().GetSystem<RecordStoreClient>();
    if (!store) {
        server_ = Server::Unreachable;
        ShowNotice(NO_SERVER_NOTICE);
        return;
    }
    // The cheapest question the ranking asks anyway: how many records score above 0.
    store->Count(ScoreRanking::CLASS_NAME, CloudQuery().Where("score", CloudOp::Greater, std::int64_t{0}),
                 [self = Handle<VsLobbyManager>(this)](const CloudResult<std::int64_t>& answer) {
                     // The player may have left the lobby before the answer comes; the handle is
                     // then empty and the answer is dropped.
                     VsLobbyManager* lobby = self.Get();
                     if (!lobby) return;
                     // Only whether the query succeeded matters, not the number: a count of 0
                     // still means Answering.
                     lobby->server_ = answer.Ok() ? Server::Answering : Server::Unreachable;
                     if (!answer.Ok()) lobby->ShowNotice(NO_SERVER_NOTICE);
                 });
}

void VsLobbyManager::ShowNotice(const std::string& text) {
    if (Text* t = noticeText.Get()) t->text = text;
    ShowObject(noticeUI, true);
}

void VsLobbyManager::CloseNotice() {
    ShowObject(noticeUI, false);
}

// Looks the object up by tag on every call instead of caching it. The result is null when no
// object has the tag or the object lacks the component, and both callers then do nothing.
NetworkManager* VsLobbyManager::Network() const {
    GameObject* network = world().FindWithTag(Tag::NetworkManager);
    return network ? network->GetComponent<NetworkManager>() : nullptr;
}

void VsLobbyManager::ConnectCancel() {
    if (NetworkManager* network = Network()) network->ConnectCancel();
}

void VsLobbyManager::PreConnect() {
    if (server_ == Server::Unreachable) {
        // Connecting could only wait out its time-out; say why now and ask the server again.
        ShowNotice(NO_SERVER_NOTICE);
        // This leaves server_ at Asking while the store is queried, so a second press before the
        // answer goes on to the lives check. Without a store it is Unreachable again at once, and
        // the next press repeats the notice.
        AskServer();
        return;
    }
    const LifePanel* lives = lifePanel.Get();
    // A missing life panel counts as no lives and leads to the rewards panel. The lives are only
    // read here; this method does not take one.
    if (lives && lives->NowLife() > 0) {
        if (NetworkManager* network = Network()) network->Connect();
        return;
    }
    ShowRewardsPanel(true);
}

void VsLobbyManager::ShowRewardsPanel(bool shown) {
    ShowObject(backBlackUI, shown);
    // The second child has an active flag of its own, so it is switched along with the panel. The
    // count check keeps GetChild(1) in range for a panel with fewer than two children.
    if (GameObject* panel = rewardsUI.Get(); panel && panel->transform().childCount() > 1)
        panel->transform().GetChild(1)->gameObject().SetActive(shown);
    ShowObject(rewardsUI, shown);
    ShowObject(rewardsBluePortionUI, shown);
}

void VsLobbyManager::CloseRewards() {
    ShowRewardsPanel(false);
}

void VsLobbyManager::EntryPlayerName() {
    const InputField* field = inputField.Get();
    RankingManager* ranking = rankingManager.Get();
    if (!field || !ranking) return;
    // Stored before the check starts, because EntryPlayerNameOK reads it and would otherwise
    // register and save an older name if the answer came at once.
    checkedName_ = field->text();
    ranking->CheckPlayerName(checkedName_);
}

// Reached when the checked name is free. A save without a cloak or a score registers with cloak 1
// and score 0. If the ranking manager is gone, only the registration is skipped; the name is still
// shown and saved.
void VsLobbyManager::EntryPlayerNameOK() {
    SaveData& save = SaveData::Of(world());
    // The name that was checked, not whatever the field holds by the time the answer comes.
    const std::string name = checkedName_;
    // 1.
    if (RankingManager* ranking = rankingManager.Get())
        ranking->SaveScoreRanking(save.GetInt(SaveConst::KEY_CLOAK, 1), name, save.GetInt(SaveConst::KEY_SCORE, 0));
    // 2.
    ShowObject(InputUIError, false);
    ShowObject(InputUI, false);
    // An earlier failed check may have left the no-server notice open.
    CloseNotice();
    // 3.
    playerName = name;
    if (Text* t = playerNameUI.Get()) t->text = name;
    // 4.
    save.SetString(SaveConst::KEY_PNAME, name);
    save.Save();
}

void VsLobbyManager::EntryPlayerNameNG() {
    // InputUI is left open so that another name can be tried; the error stays up until a name is
    // accepted or PlayerNameLost resets the panel.
    ShowObject(InputUIError, true);
}

// Clears the name in memory and on screen and reopens the entry panel without an old error. The
// saved KEY_PNAME is not touched here; EntryPlayerNameOK overwrites it once a new name is
// accepted.
void VsLobbyManager::PlayerNameLost() {
    playerName.clear();
    if (Text* t = playerNameUI.Get()) t->text.clear();
    ShowObject(InputUIError, false);
    ShowObject(InputUI, true);
    ShowNotice(NAME_LOST_NOTICE);
}

void VsLobbyManager::NameCheckFailed() {
    // Makes the next PreConnect show the notice and ask the store again instead of connecting. The
    // entry panel is not changed, so the same name can be submitted again.
    server_ = Server::Unreachable;
    ShowNotice(NO_SERVER_NOTICE);
}

void VsLobbyManager::ShowCancelButton(bool shown) {
    ShowObject(cancelButton, shown);
}

void VsLobbyManager::ShowLoading(bool shown) {
    ShowObject(loadingUI, shown);
}

void VsLobbyManager::PlayLobbyBGM() {
    if (AudioManager* audio = AudioManager::Instance(world()))
        audio->PlayBGM(AudioManager::BGMType::VsLobby, VsConst::VS_LOBBY_BGM, VsConst::VS_LOBBY_BGM_VOLUME,
                       AudioManager::BGM_FADE_SPEED_RATE_HIGH);
}

void VsLobbyManager::OnAdsDidFinish(const std::string& placementId, AdService::ShowResult showResult) {
    // The ad manager puts the time scale and the sound back after every video, whatever its end,
    // so only the lobby's own reaction is here.
    if (showResult != AdService::ShowResult::Finished || !AdConst::PlacementReward(placementId)) return;
    // Only the lives and the panel change; matchmaking does not start by itself, so the player
    // presses the battle button again and PreConnect then reads the refilled lives.
    if (LifePanel* lives = lifePanel.Get()) lives->MaxLifeSet();
    ShowRewardsPanel(false);
    SendAnalyticsEvent(world(), AnalyticsConst::KEY_032);
}

}  // namespace ew
