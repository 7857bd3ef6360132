/*
 * Connects the ranking button, the panel and the lobby to ScoreRanking. Store answers arrive
 * later, so each callback holds a Handle to this component and gives up when it is gone. The
 * answers leave flags behind, and LateUpdate acts on them to start the fetch and to open the
 * panel. The name and score copied at the press also serve the later steps, where they pick the
 * highlighted row and the player's own rank.
 */
#include "ranking/RankingManager.h"

#include <utility>

#include "audio/AudioManager.h"
#include "foundation/ClassicConst.h"
#include "foundation/SaveConst.h"
#include "foundation/SaveData.h"
#include "platform/cloud/RecordStoreClient.h"
#include "platform/core/GameObject.h"
#include "platform/core/World.h"
#include "platform/ui/Text.h"
#include "ranking/RankingLobby.h"

namespace ew {

namespace {

constexpr Color kOwnRowColor{1, 0, 0, 1};
constexpr Color kRowColor{1, 1, 1, 1};

// The Text of row i of a column (child i, its child 0), or nullptr when the column has no such row.
Text* RowText(const Handle<GameObject>& column, std::size_t i) {
    GameObject* content = column.Get();
    // The child count is tested before GetChild, so a ranking longer than the rows laid out in the
    // scene leaves the surplus entries undrawn.
    if (!content || i >= content->transform().childCount()) return nullptr;
    const Transform* row = content->transform().GetChild(i);
    if (row->childCount() == 0) return nullptr;
    return row->GetChild(0)->gameObject().GetComponent<Text>();
}

void PlaySe(World& world, const std::string& clip, float volume) {
    if (AudioManager* audio = AudioManager::Instance(world)) audio->PlaySE(clip, volume, 0);
}

}  // namespace

void RankingManager::DescribeFields(FieldList<RankingManager>& f) {
    f.Field("vlm", &RankingManager::vlm)
        .Field("rankingUI", &RankingManager::rankingUI)
        .Field("rankingCloakContent", &RankingManager::rankingCloakContent)
        .Field("rankingNameContent", &RankingManager::rankingNameContent)
        .Field("rankingScoreContent", &RankingManager::rankingScoreContent)
        .Field("myRankText", &RankingManager::myRankText);
}

// Built on first use and then kept. Without a RecordStoreClient in the world the result is null,
// each caller returns early, and a later call tries again.
ScoreRanking* RankingManager::Ranking() {
    if (!ranking_)
        if (auto* store = world().GetSystem<RecordStoreClient>()) ranking_ = std::make_unique<ScoreRanking>(*store);
    return ranking_.get();
}

// Yields nullptr when vlm is empty or names a component that is no RankingLobby, so callers must
// test the result.
RankingLobby* RankingManager::Lobby() const {
    return dynamic_cast<RankingLobby*>(vlm.Get());
}

std::string RankingManager::RowName(const std::string& playerName) {
    std::string text = " " + playerName;
    // The size test must come first, because the subtraction is unsigned and would wrap for a
    // longer name. "Ann" gets 7 spaces, which with the leading one makes 11 characters.
    if (playerName.size() < NAME_WIDTH) text.append(NAME_WIDTH - playerName.size(), ' ');
    return text;
}

void RankingManager::CheckPlayerName(const std::string& playerName) {
    ScoreRanking* ranking = Ranking();
    if (!ranking) return;
    ranking->IsNameFree(playerName, [self = Handle<RankingManager>(this)](std::optional<bool> free) {
        RankingManager* me = self.Get();
        RankingLobby* lobby = me ? me->Lobby() : nullptr;
        if (!lobby) return;
        // An empty optional means no answer and must be told apart from false, which means the
        // name is taken.
        if (!free) {
            lobby->NameCheckFailed();
        } else {
            *free ? lobby->EntryPlayerNameOK() : lobby->EntryPlayerNameNG();
        }
    });
}

void RankingManager::SaveScoreRanking(int cloakNo, const std::string& playerName, int playerScore) {
    ScoreRanking* ranking = Ranking();
    if (!ranking) return;
    // The submitted name is captured by value, since ForgetLostName compares it with the saved
    // name when the answer arrives.
    ranking->Save(cloakNo, playerName, playerScore,
                  [self = Handle<RankingManager>(this), playerName](const ScoreRanking::SaveResult& saved) {
                      RankingManager* me = self.Get();
                      if (!me) return;
                      switch (saved.outcome) {
                          case ScoreRanking::SaveOutcome::Failed:
                              // entryComp is not set, so a press waiting for this save fetches no
                              // ranking.
                              return;
                          case ScoreRanking::SaveOutcome::NotOwner:
                              me->ForgetLostName(playerName);
                              break;
                          case ScoreRanking::SaveOutcome::Created: {
                              SaveData& save = SaveData::Of(me->world());
                              save.SetString(SaveConst::KEY_PID, saved.objectId);
                              save.Save();
                              break;
                          }
                          case ScoreRanking::SaveOutcome::Raised:
                          case ScoreRanking::SaveOutcome::Unchanged:
                              break;
                      }
                      // Reached for NotOwner too, so the ranking can still be fetched although
                      // this score was not accepted.
                      me->entryComp = true;
                  });
}

void RankingManager::ForgetLostName(const std::string& playerName) {
    SaveData& save = SaveData::Of(world());
    // Only the name that was submitted: the player may have entered another meanwhile.
    if (save.GetString(SaveConst::KEY_PNAME, "") != playerName) return;
    // Name and record id belong together. Both are cleared and written before the lobby is told,
    // so it finds no old name if it reads the save in PlayerNameLost.
    save.SetString(SaveConst::KEY_PNAME, "");
    save.SetString(SaveConst::KEY_PID, "");
    save.Save();
    if (RankingLobby* lobby = Lobby()) lobby->PlayerNameLost();
}

void RankingManager::ClickRanking() {
    PlaySe(world(), ClassicConst::TAP_BUTTON_POSITIVE_SE, ClassicConst::TAP_BUTTON_POSITIVE_SE_VOLUME);
    click = true;
    SaveData& save = SaveData::Of(world());
    pid = save.GetString(SaveConst::KEY_PID, "");
    cloak = save.GetInt(SaveConst::KEY_CLOAK, 0);
    pname = save.GetString(SaveConst::KEY_PNAME, "");
    score = save.GetInt(SaveConst::KEY_SCORE, 0);
    SaveScoreRanking(cloak, pname, score);
}

void RankingManager::LateUpdate() {
    // Both flags are needed, because SaveScoreRanking is public and can complete without a press.
    // Clearing them before the sequence starts keeps the next frame from starting a second one.
    if (click && entryComp) {
        click = false;
        entryComp = false;
        StartSequence(GetRank());
    }
    if (serchComp) {
        if (GameObject* panel = rankingUI.Get()) panel->SetActive(true);
        serchComp = false;
    }
}

Task RankingManager::GetRank() {
    co_await Seconds(GET_RANK_DELAY);
    GetScoreRanking();
}

void RankingManager::GetMyScoreRanking() {
    ScoreRanking* ranking = Ranking();
    if (!ranking) return;
    ranking->RankOf(score, [self = Handle<RankingManager>(this)](std::optional<std::int64_t> rank) {
        RankingManager* me = self.Get();
        if (!me || !rank) return;
        if (Text* text = me->myRankText.Get()) text->text = std::to_string(*rank);
    });
}

void RankingManager::GetScoreRanking() {
    // The own rank and the top list are separate requests; either may fail without stopping the
    // other.
    GetMyScoreRanking();
    ScoreRanking* ranking = Ranking();
    if (!ranking) return;
    ranking->Top([self = Handle<RankingManager>(this)](std::optional<std::vector<RankingRow>> rows) {
        RankingManager* me = self.Get();
        // With no positive score there is nothing to show, and the panel stays closed.
        if (!me || !rows || rows->empty()) return;
        me->FillRows(*rows);
    });
}

void RankingManager::FillRows(const std::vector<RankingRow>& rows) {
    for (std::size_t i = 0; i < rows.size(); ++i) {
        const RankingRow& row = rows[i];
        // The own row is found by the name read at the press. The colour goes to name and score,
        // while the cloak text keeps its own.
        const Color color = row.playername == pname ? kOwnRowColor : kRowColor;
        if (Text* t = RowText(rankingCloakContent, i)) t->text = std::to_string(row.cloak);
        if (Text* t = RowText(rankingNameContent, i)) {
            t->text = RowName(row.playername);
            t->color = color;
        }
        if (Text* t = RowText(rankingScoreContent, i)) {
            t->text = std::to_string(row.score);
            t->color = color;
        }
        serchComp = true;
        PlaySe(world(), ClassicConst::POP_UP_SE, ClassicConst::POP_UP_SE_VOLUME);
    }
}

}  // namespace ew
