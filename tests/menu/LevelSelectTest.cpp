/*
 * Presses the buttons of the home menu and checks which scene opens, which sound plays and what
 * the stage list shows. A level button compares the reached stage count in the save with its
 * level's range, then plays the lock sound, opens "Classic", or stores the level in
 * StageSelect::isLevel and shows the list, which numbers itself as it opens. A stage button then
 * puts its number in StageSelect::isSelectStageNo and opens "Classic". Both fields are static and
 * outlive a scene change, so tests set them before relying on them. Presses that change the scene
 * are made inside InFrame and checked after it.
 */
#include <gtest/gtest.h>

#include "MenuWorld.h"
#include "classic/TapManager.h"
#include "menu/Close.h"
#include "menu/HomeReturn.h"
#include "foundation/SaveConst.h"
#include "menu/StageSelect.h"
#include "menu/StageSelectNoSet.h"

namespace ew::test {
namespace {

// The mode menu, the level list and the stage list of the home menu, built as the scene holds them.
class LevelSelectTest : public MenuWorld {
protected:
    void SetUp() override {
        StartAudio();
        BuildMenu();
    }
    // Back to a fresh menu on a fresh save, once the sounds of the last presses have ended.
    void ResetMenu() {
        world->LoadSceneNow("Home");
        Save().Clear();
        // The old labels went with the old scene. BuildMenu appends twenty new ones, so leaving
        // these in would make Numbers() read objects that are gone.
        labels.clear();
        RunFrames(40);
        BuildMenu();
    }
    void BuildMenu() {
        GameObject& modes = Make("ScrollHomeUI2");
        GameObject& levels = Make("ScrollHomeUI");
        levels.SetActive(false);
        taps = &Make("TapManager").AddComponent<TapManager>();
        taps->scrollHomeUI2 = &modes;
        taps->scrollHomeUI = &levels;

        GameObject& root = Make("StageSelect");
        // The tagged root stays active and only the panel below it is switched, so the tag still
        // finds the menu while the list is closed.
        root.tag = "StageSelect";
        panel = &Make("StageListPanel", &root);
        // Opening the panel is what numbers the buttons, so it is hidden before it gets its
        // component and children. The first numbering then finds all twenty in place.
        panel->SetActive(false);
        panel->AddComponent<StageSelectNoSet>();
        // The order of the children matters: the stage buttons take indexes 0 to 19 and the close
        // button 20, and tests pick them by index.
        for (int i = 0; i < 20; ++i) {
            GameObject& button = Make("Stage", panel);
            button.AddComponent<StageSelect>();
            labels.push_back(&MakeText("Number", button, "---"));
        }
        GameObject& close = Make("Close", panel);
        close.AddComponent<Close>();
        closeLabel = &MakeText("Label", close, "CLOSE");
    }

    void Reach(int stages) { Save().SetInt(SaveConst::KEY_REACH_STAGE, stages); }
    std::vector<std::string> Numbers() const {
        std::vector<std::string> shown;
        for (const Text* label : labels) shown.push_back(label->text);
        return shown;
    }
    // Twenty numbers padded to three digits: 1 gives "001", 21 gives "021", and the list from 81
    // ends with "100", which needs no padding.
    static std::vector<std::string> Expected(int first) {
        std::vector<std::string> shown;
        for (int n = first; n < first + 20; ++n)
            shown.push_back((n < 10 ? "00" : n < 100 ? "0" : "") + std::to_string(n));
        return shown;
    }

    // These point into the current scene and are valid only until another one loads; BuildMenu
    // sets them anew.
    TapManager* taps = nullptr;
    GameObject* panel = nullptr;
    std::vector<Text*> labels;
    Text* closeLabel = nullptr;
};

TEST_F(LevelSelectTest, LevelButtonsFollowTheReachedStageCount) {
    using Press = void (*)(TapManager&);
    struct Case {
        const char* name;
        int reached;
        Press press;
        const char* scene;  // scene opened, or the one the test started in
        int listFrom;       // first number of the stage list shown, 0 when none opens
        const char* sound;
    };
    // With 45 stages reached, Beginner (1 to 20) and Easy (21 to 40) are complete and show their
    // lists, Normal (41 to 60) is under way and plays on, and Hard (from 61) is locked. The pairs
    // 19 and 20, 9 and 10, 49 and 50 pin the exact count at which Easy, the closet and versus
    // open.
    const Case cases[] = {
        {"Normal, open and not fully cleared: play on", 45, [](TapManager& t) { t.Normal(); }, "Classic", 0,
         "SE_TapButton_Positive"},
        {"Easy, fully cleared: its stage list", 45, [](TapManager& t) { t.Easy(); }, "Home", 21,
         "SE_TapButton_Positive"},
        {"Beginner, fully cleared: its stage list", 45, [](TapManager& t) { t.Beginner(); }, "Home", 1,
         "SE_TapButton_Positive"},
        {"Hard, locked", 45, [](TapManager& t) { t.Hard(); }, "Home", 0, "SE_Lock"},
        {"Beginner on a fresh save", 0, [](TapManager& t) { t.Beginner(); }, "Classic", 0,
         "SE_TapButton_Positive"},
        {"Easy at its point", 20, [](TapManager& t) { t.Easy(); }, "Classic", 0, "SE_TapButton_Positive"},
        {"Easy just below its point", 19, [](TapManager& t) { t.Easy(); }, "Home", 0, "SE_Lock"},
        {"Expert, fully cleared", 100, [](TapManager& t) { t.Expert(); }, "Home", 81,
         "SE_TapButton_Positive"},
        {"closet below its point", 9, [](TapManager& t) { t.Cloak(); }, "Home", 0, "SE_Lock"},
        {"closet at its point", 10, [](TapManager& t) { t.Cloak(); }, "Cloak", 0, "SE_TapButton_Positive"},
        {"versus below its point", 49, [](TapManager& t) { t.Vs(); }, "Home", 0, "SE_Lock"},
        {"versus at its point", 50, [](TapManager& t) { t.Vs(); }, "VSLobby", 0, "SE_TapButton_Positive"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ResetMenu();
        Reach(c.reached);
        // A value other than 0 shows who changes it: playing on must reset it to 0, while opening
        // a list must leave the 7 alone.
        StageSelect::isSelectStageNo = 7;  // a stage picked earlier
        InFrame([&] { c.press(*taps); });
        RunFrames(1);
        EXPECT_EQ(world->activeSceneName(), c.scene);
        // The whole list is compared, so a second sound beside the expected one fails as well.
        EXPECT_EQ(Sounding(), std::vector<std::string>{c.sound});
        if (std::string(c.scene) == "Classic") {
            EXPECT_EQ(StageSelect::isSelectStageNo, 0);
        }
        if (c.listFrom == 0) {
            // The panel belongs to "Home" and may be looked at only if that scene is still open.
            if (std::string(c.scene) == "Home") {
                EXPECT_FALSE(panel->activeSelf());
            }
            continue;
        }
        EXPECT_TRUE(panel->activeSelf());
        EXPECT_EQ(Numbers(), Expected(c.listFrom));
        // The close button has a text under the same panel, which the numbering must pass over.
        EXPECT_EQ(closeLabel->text, "CLOSE");
        EXPECT_EQ(StageSelect::isSelectStageNo, 7);
    }
}

TEST_F(LevelSelectTest, TheStageListIsNumberedForTheShownLevelEachTimeItOpens) {
    struct Case {
        const char* level;
        int first;  // 0: the labels stay as they were
    };
    // The level name has to match exactly: "easy" in lower case is as unknown as "" and changes no
    // label.
    const Case cases[] = {{"Beginner", 1}, {"Easy", 21}, {"Normal", 41}, {"Hard", 61},
                          {"Expert", 81},  {"", 0},      {"easy", 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.level);
        // Wipes the numbers of the previous case, which could otherwise pass for the result of
        // this one.
        for (Text* label : labels) label->text = "---";
        StageSelect::isLevel = c.level;
        // The level has to be set before this call, because the numbers are written during it,
        // without a frame in between.
        panel->SetActive(true);
        EXPECT_EQ(Numbers(), c.first ? Expected(c.first) : std::vector<std::string>(20, "---"));
        panel->SetActive(false);
    }
}

TEST_F(LevelSelectTest, AStageButtonClosesTheListAndOpensClassicAtItsStage) {
    Reach(45);
    InFrame([&] { taps->Easy(); });
    ASSERT_TRUE(panel->activeSelf());
    EXPECT_EQ(StageSelect::isLevel, "Easy");
    bool listShown = true;
    InFrame([&] {
        // Child 4 is the fifth button, and the Easy list starts at 21, so it stands for stage 21 +
        // 4 = 25.
        panel->transform().GetChild(4)->gameObject().GetComponent<StageSelect>()->SelectClick();
        // Read within the same frame, since "Classic" replaces the scene, and the panel with it,
        // once the frame ends.
        listShown = panel->activeSelf();
    });
    EXPECT_FALSE(listShown);
    EXPECT_EQ(StageSelect::isSelectStageNo, 25);
    EXPECT_EQ(world->activeSceneName(), "Classic");
}

TEST_F(LevelSelectTest, TheReturnButtonOfOtherScreensOpensClassic) {
    HomeReturn& back = Make("Return").AddComponent<HomeReturn>();
    // Despite its name, Home() leads to "Classic" and not to the "Home" scene.
    InFrame([&] { back.Home(); });
    EXPECT_EQ(world->activeSceneName(), "Classic");
}

TEST_F(LevelSelectTest, TheListsCloseButtonHidesOnlyTheList) {
    Reach(45);
    InFrame([&] { taps->Easy(); });
    InFrame([&] { panel->transform().GetChild(20)->gameObject().GetComponent<Close>()->ClosePush2(); });
    RunFrames(1);
    EXPECT_FALSE(panel->activeSelf());
    EXPECT_TRUE(world->FindWithTag("StageSelect"));
    EXPECT_EQ(world->activeSceneName(), "Home");
    // The level button's sound of just before still rings beside it.
    EXPECT_EQ(Sounding(), (std::vector<std::string>{"SE_CloseAndReturn", "SE_TapButton_Positive"}));
}

TEST_F(LevelSelectTest, TheClassicButtonOpensTheLevelListAndHomeGoesBack) {
    // Called outside a frame because it only switches two objects, which takes effect at once.
    taps->Classic();
    EXPECT_FALSE(taps->scrollHomeUI2->activeSelf());
    EXPECT_TRUE(taps->scrollHomeUI->activeSelf());
    taps->Home();
    EXPECT_TRUE(taps->scrollHomeUI2->activeSelf());
    EXPECT_FALSE(taps->scrollHomeUI->activeSelf());
}

TEST_F(LevelSelectTest, TheBluePotionButtonWithoutPotionsOnlyPlaysTheLockSound) {
    Save().SetInt(SaveConst::KEY_VSLIFE, 2);
    // Comparing the key list also catches a press that would store a new entry, such as a potion
    // count of zero.
    const std::vector<std::string> keys = Save().Keys();
    InFrame([&] { taps->UseBluePortion(); });
    RunFrames(1);
    EXPECT_EQ(Sounding(), std::vector<std::string>{"SE_Lock"});
    EXPECT_EQ(Save().Keys(), keys);
    EXPECT_EQ(Save().GetInt(SaveConst::KEY_VSLIFE, 0), 2);
    EXPECT_FALSE(SaveFileWritten());
    EXPECT_EQ(world->activeSceneName(), "Home");
}

TEST_F(LevelSelectTest, ABluePotionRefillsTheVersusLivesSavesAndOpensTheLobby) {
    Save().SetInt(SaveConst::KEY_BLUE_PORTION, 3);
    Save().SetInt(SaveConst::KEY_VSLIFE, 1);
    InFrame([&] { taps->UseBluePortion(); });
    // Checked before the next frame runs: the file has to be written in the frame of the press,
    // ahead of the change to the lobby.
    EXPECT_TRUE(SaveFileWritten());
    RunFrames(1);
    EXPECT_EQ(Save().GetInt(SaveConst::KEY_BLUE_PORTION, 0), 2);
    EXPECT_EQ(Save().GetInt(SaveConst::KEY_VSLIFE, 0), 5);
    EXPECT_EQ(Sounding(), std::vector<std::string>{"SE_TapButton_Positive"});
    EXPECT_EQ(world->activeSceneName(), "VSLobby");
}

TEST_F(LevelSelectTest, ThePrivacyPolicyOpensOnlyAWebAddress) {
    taps->privacyPolicyUrl = "https://emberwalk.example/privacy-policy";
    taps->PrivacyPolicy();
    // Only the address with a web scheme may reach the device. The file address is dropped, so the
    // list of opened addresses keeps a single entry.
    taps->privacyPolicyUrl = "file:///etc/passwd";
    taps->PrivacyPolicy();
    EXPECT_EQ(device->OpenedUrls(), std::vector<std::string>{"https://emberwalk.example/privacy-policy"});
}

TEST_F(LevelSelectTest, ASceneThatIsNotThereIsLoggedAndTheMenuStays) {
    // This world holds no "Option" scene.
    InFrame([&] { taps->Config(); });
    EXPECT_EQ(world->activeSceneName(), "Home");
    // back() needs at least one line, so an empty log must end the test here.
    ASSERT_FALSE(world->logLines().empty());
    EXPECT_NE(world->logLines().back().find("Option"), std::string::npos) << world->logLines().back();
}

}  // namespace
}  // namespace ew::test
