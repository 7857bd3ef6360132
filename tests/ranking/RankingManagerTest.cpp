// The ranking button and the name check as the lobby drives them, on a World as the app builds
// it and the real store: the panel opens with the top rows and the own rank once the device's
// score is saved, and a device whose name belongs to another installation is asked for a new one.
#include <string>
#include <vector>

#include "foundation/SaveConst.h"
#include "foundation/SaveData.h"
#include "platform/core/GameObject.h"
#include "platform/ui/Text.h"
#include "ranking/RankingFixture.h"
#include "ranking/RankingLobby.h"
#include "ranking/RankingManager.h"

namespace ew::test {
namespace {

constexpr Color kRed{1, 0, 0, 1};
constexpr Color kWhite{1, 1, 1, 1};

class LobbyNotes : public Component, public RankingLobby {
public:
    std::vector<std::string> heard;
    void EntryPlayerNameOK() override { heard.push_back("OK"); }
    void EntryPlayerNameNG() override { heard.push_back("NG"); }
    void PlayerNameLost() override { heard.push_back("lost"); }
};

// The panel as the lobby scene lays it out: three columns of rows, each row's text its child 0.
struct Panel {
    static constexpr int kRows = 10;
    GameObject* panel = nullptr;
    GameObject* columns[3] = {};  // cloak, name, score
    Text* rank = nullptr;
    RankingManager* manager = nullptr;
    LobbyNotes* lobby = nullptr;

    explicit Panel(World& world) {
        GameObject& controller = world.CreateGameObject("GameManager");
        lobby = &controller.AddComponent<LobbyNotes>();
        manager = &controller.AddComponent<RankingManager>();
        panel = &world.CreateGameObject("RankingUI");
        const char* names[] = {"Cloak", "Name", "Score"};
        for (int c = 0; c < 3; ++c) {
            columns[c] = &world.CreateGameObject(names[c], &panel->transform());
            for (int i = 0; i < kRows; ++i) {
                GameObject& row = world.CreateGameObject("Row" + std::to_string(i), &columns[c]->transform());
                world.CreateGameObject("Text", &row.transform()).AddComponent<Text>().text = "-";
            }
        }
        rank = &world.CreateGameObject("MyRank", &panel->transform()).AddComponent<Text>();
        panel->SetActive(false);
        manager->vlm = lobby;
        manager->rankingUI = panel;
        manager->rankingCloakContent = columns[0];
        manager->rankingNameContent = columns[1];
        manager->rankingScoreContent = columns[2];
        manager->myRankText = rank;
    }
    Text& Cell(int column, int row) const {
        return *columns[column]->transform().GetChild(row)->GetChild(0)->gameObject().GetComponent<Text>();
    }
};

class RankingManagerTest : public RankingFixture {};

TEST_F(RankingManagerTest, TheButtonSavesTheScoreThenOpensTheTopRowsAndTheOwnRank) {
    Device& others = AddDevice();
    ASSERT_EQ(Save(others, 5, "b", 12).outcome, ScoreRanking::SaveOutcome::Created);
    ASSERT_EQ(Save(others, 6, "c", 9).outcome, ScoreRanking::SaveOutcome::Created);

    Device& me = AddDevice();
    SaveData& save = SaveData::Of(*me.world);
    save.SetString(SaveConst::KEY_PNAME, "a");
    save.SetInt(SaveConst::KEY_SCORE, 12);
    save.SetInt(SaveConst::KEY_CLOAK, 3);
    Panel ui(*me.world);
    ui.manager->ClickRanking();
    ASSERT_TRUE(RunUntil(me, [&] { return ui.panel->activeSelf(); })) << "the panel never opened";

    const std::vector<std::vector<std::string>> expected = {
        {"3", " a         ", "12"}, {"5", " b         ", "12"}, {"6", " c         ", "9"}, {"-", "-", "-"}};
    for (std::size_t row = 0; row < expected.size(); ++row)
        for (int column = 0; column < 3; ++column)
            EXPECT_EQ(ui.Cell(column, static_cast<int>(row)).text, expected[row][static_cast<std::size_t>(column)])
                << "row " << row << " column " << column;
    EXPECT_EQ(ui.Cell(1, 0).color, kRed);
    EXPECT_EQ(ui.Cell(2, 0).color, kRed);
    EXPECT_EQ(ui.Cell(1, 1).color, kWhite);
    EXPECT_EQ(ui.rank->text, "1");
    // The new record's id is kept, and a second press finds the same record.
    const std::vector<CloudRecord> mine = RecordsNamed(me, "a");
    ASSERT_EQ(mine.size(), 1u);
    EXPECT_EQ(save.GetString(SaveConst::KEY_PID, ""), mine[0].objectId);
}

TEST_F(RankingManagerTest, TheOwnNameIsRedBelowTheFirstRowAndNoPositiveScoreKeepsThePanelShut) {
    Device& me = AddDevice();
    SaveData& save = SaveData::Of(*me.world);
    save.SetString(SaveConst::KEY_PNAME, "ann");
    save.SetInt(SaveConst::KEY_SCORE, 0);
    Panel ui(*me.world);
    ui.manager->ClickRanking();
    // The save completes and the queries run, yet with no score above 0 there is nothing to show.
    ASSERT_TRUE(RunUntil(me, [&] { return ui.rank->text == "1"; }));
    Settle(me);
    me.world->Frame(1.0f / 60.0f);
    EXPECT_FALSE(ui.panel->activeSelf());

    Device& other = AddDevice();
    ASSERT_EQ(Save(other, 1, "zed", 30).outcome, ScoreRanking::SaveOutcome::Created);
    save.SetInt(SaveConst::KEY_SCORE, 4);
    ui.manager->ClickRanking();
    ASSERT_TRUE(RunUntil(me, [&] { return ui.panel->activeSelf(); }));
    EXPECT_EQ(ui.Cell(1, 0).text, " zed       ");
    EXPECT_EQ(ui.Cell(1, 0).color, kWhite);
    EXPECT_EQ(ui.Cell(1, 1).text, " ann       ");
    EXPECT_EQ(ui.Cell(1, 1).color, kRed);
    EXPECT_EQ(ui.rank->text, "2");
}

TEST_F(RankingManagerTest, ADeviceThatLostItsKeyIsAskedForANewName) {
    auto oldKey = std::make_shared<CloudInstallation>(std::filesystem::path());
    Device& before = AddDevice("phone", oldKey);
    ASSERT_EQ(Save(before, 1, "ann", 5).outcome, ScoreRanking::SaveOutcome::Created);

    // The save data came back (restored into a new data folder), the installation key did not.
    Device& after = AddDevice("phone-restored");
    SaveData& save = SaveData::Of(*after.world);
    save.SetString(SaveConst::KEY_PNAME, "ann");
    save.SetString(SaveConst::KEY_PID, "kept");
    save.SetInt(SaveConst::KEY_SCORE, 20);
    Panel ui(*after.world);
    ui.manager->ClickRanking();
    ASSERT_TRUE(RunUntil(after, [&] { return !ui.lobby->heard.empty(); }));
    EXPECT_EQ(ui.lobby->heard, std::vector<std::string>{"lost"});
    EXPECT_EQ(save.GetString(SaveConst::KEY_PNAME, "?"), "");
    EXPECT_EQ(save.GetString(SaveConst::KEY_PID, "?"), "");
    // The ranking still opens, with the record as its owner left it.
    ASSERT_TRUE(RunUntil(after, [&] { return ui.panel->activeSelf(); }));
    EXPECT_EQ(ui.Cell(2, 0).text, "5");
    EXPECT_EQ(RecordsNamed(after, "ann").size(), 1u);

    // The old name is taken; a new one is free.
    ui.manager->CheckPlayerName("ann");
    ui.manager->CheckPlayerName("bea");
    Settle(after);
    EXPECT_EQ(ui.lobby->heard, (std::vector<std::string>{"lost", "NG", "OK"}));
}

}  // namespace
}  // namespace ew::test
