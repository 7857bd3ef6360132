#pragma once
// The versus lobby's controller, on the scene's object tagged "GameManager": it shows the coins,
// the versus score, the chosen character and the saved name, asks for a name while none is saved
// (free names only: the ranking's name check), shows the versus lives, starts matchmaking when a
// life is left and otherwise opens the no-lives panel, whose finished rewarded video fills the
// lives. Matchmaking's cancel button, loading panel and music (VsMatchmakingView) and the name
// check's answers (RankingLobby) come here.
//
// The lobby asks the record store once as it opens whether the game's server answers. While it
// does not (no server set, or none answering), a notice says so in plain words, the battle button
// shows that notice again instead of waiting out a connection that cannot come, and the way home
// stays open; each such press asks again. Before the first answer the button works as usual.
#include <string>

#include "platform/ads/AdService.h"
#include "platform/core/Component.h"
#include "platform/core/ComponentRegistry.h"
#include "platform/core/Object.h"
#include "platform/ui/UiActions.h"
#include "ranking/RankingLobby.h"
#include "versus/VsMatchmakingView.h"

namespace ew {

class GameObject;
class InputField;
class LifePanel;
class NetworkManager;
class RankingManager;
class Text;

class VsLobbyManager : public Component,
                       public UiActions<VsLobbyManager>,
                       public RankingLobby,
                       public VsMatchmakingView {
public:
    // What the notice says; kept here so the scene and its tests read the same words.
    static inline const std::string NO_SERVER_NOTICE =
        "The game server cannot be reached.\nVersus and the ranking need it.\nPlease try again later.";
    static inline const std::string NAME_LOST_NOTICE =
        "Your name is kept by another installation.\nPlease choose a new name.";

    enum class Server { Asking, Answering, Unreachable };

    std::string playerName;
    Handle<GameObject> parentObj;

    // Scene settings.
    Handle<LifePanel> lifePanel;
    Handle<Text> scoreText;
    Handle<Text> coinText;
    // NOLINTBEGIN(readability-identifier-naming): the design's field names
    Handle<GameObject> InputUI;
    Handle<GameObject> InputUIError;
    // NOLINTEND(readability-identifier-naming)
    Handle<GameObject> rewardsUI;
    Handle<GameObject> rewardsBluePortionUI;
    Handle<GameObject> backBlackUI;
    Handle<GameObject> loadingUI;
    Handle<GameObject> cancelButton;
    Handle<RankingManager> rankingManager;
    Handle<InputField> inputField;
    Handle<Text> playerNameUI;
    Handle<GameObject> noticeUI;  // the plain-words notice: no server, or the name was lost
    Handle<Text> noticeText;

    static void DescribeFields(FieldList<VsLobbyManager>& f);
    static void DescribeUiActions(UiActionList<VsLobbyManager>& a);

    void PreConnect();
    // The matchmaking cancel button: the device's NetworkManager is kept across loads, so the
    // button reaches it through the lobby rather than by a reference into one scene's copy.
    void ConnectCancel();
    void EntryPlayerName();
    void CloseNotice();
    void CloseRewards();

    void EntryPlayerNameOK() override;
    void EntryPlayerNameNG() override;
    void PlayerNameLost() override;
    void NameCheckFailed() override;

    void ShowCancelButton(bool shown) override;
    void ShowLoading(bool shown) override;
    void PlayLobbyBGM() override;

    void OnAdsDidFinish(const std::string& placementId, AdService::ShowResult showResult);

    Server server() const { return server_; }

    void Awake() override;
    void Start() override;
    void OnDestroy() override;

private:
    NetworkManager* Network() const;
    void AskServer();
    void ShowNotice(const std::string& text);
    void ShowRewardsPanel(bool shown);

    int adListener_ = 0;
    Server server_ = Server::Asking;
    std::string checkedName_;
};

}  // namespace ew
