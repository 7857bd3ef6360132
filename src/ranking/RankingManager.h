#pragma once
// The versus score ranking of the lobby: the name check of a new player, the player's record
// (made on name entry, raised each time the ranking button is pressed) and the ranking panel with
// the top ten and the player's own rank. The store's failures are passed over: the panel stays
// closed and a later press tries again.
//
// The cycle of the button: ClickRanking submits the saved score; once that save has completed
// (entryComp), GetRank waits 0.5 s and asks for the own rank and the top ten; the filled rows
// (serchComp) open the panel in the next per-frame step.
//
// A device whose saved name belongs to another installation's record (it lost its installation
// key) cannot raise that record. Its player meets a clear message and a new name: the saved name
// and record id are cleared, the lobby is told (RankingLobby::PlayerNameLost) and asks for a name
// again, which the name check then treats as any other.
#include <cstdint>
#include <memory>
#include <string>

#include "platform/core/Component.h"
#include "platform/core/ComponentRegistry.h"
#include "platform/core/Object.h"
#include "platform/core/Task.h"
#include "platform/ui/UiActions.h"
#include "ranking/ScoreRanking.h"

namespace ew {

class GameObject;
class Text;
class RankingLobby;

class RankingManager : public Component, public UiActions<RankingManager> {
public:
    static constexpr float GET_RANK_DELAY = 0.5f;
    static constexpr std::size_t NAME_WIDTH = 10;

    // Scene settings.
    Handle<Component> vlm;  // a RankingLobby: the lobby that receives the name check's result
    Handle<GameObject> rankingUI;
    // Child i of each column is row i; its child 0 carries the row's Text.
    Handle<GameObject> rankingCloakContent;
    Handle<GameObject> rankingNameContent;
    Handle<GameObject> rankingScoreContent;
    Handle<Text> myRankText;

    // As read at the last button press.
    std::string pid;
    int cloak = 0;
    std::string pname;
    int score = 0;

    bool click = false;
    bool entryComp = false;
    bool serchComp = false;

    static void DescribeFields(FieldList<RankingManager>& f);
    static void DescribeUiActions(UiActionList<RankingManager>& a) { a.Action("ClickRanking", &RankingManager::ClickRanking); }

    void CheckPlayerName(const std::string& playerName);
    void SaveScoreRanking(int cloakNo, const std::string& playerName, int playerScore);
    void ClickRanking();
    void GetScoreRanking();
    void GetMyScoreRanking();

    // The name column's text of a player name: a space, then the name filled with spaces to
    // NAME_WIDTH characters (a longer name is kept whole).
    static std::string RowName(const std::string& playerName);

    void LateUpdate() override;

private:
    Task GetRank();
    RankingLobby* Lobby() const;
    void ForgetLostName(const std::string& playerName);
    void FillRows(const std::vector<RankingRow>& rows);
    ScoreRanking* Ranking();

    std::unique_ptr<ScoreRanking> ranking_;
};

}  // namespace ew
