/*
 * Checks how a menu button weighs the saved stage progress against its own threshold and shows
 * itself as locked or open. Each test writes the progress into the save first, then builds the
 * button with its fields filled, and runs a frame so that the component can act on them. The tap
 * tests go on from there: they press the button inside a frame and follow the lock's size and the
 * label over the next frames.
 */
#include <gtest/gtest.h>

#include "MenuWorld.h"
#include "menu/MenuButton.h"
#include "foundation/SaveConst.h"
#include "platform/ui/Button.h"
#include "platform/ui/Slider.h"

namespace ew::test {
namespace {

using MenuButtonTest = MenuWorld;

TEST_F(MenuButtonTest, ShowsTheLockAndTheWayToItUntilTheLevelOpens) {
    struct Case {
        int reached;
        int sceneSeparate;
        bool locked;
        const char* now;
        const char* end;
        float progress;
    };
    // Reaching the threshold is enough: 20 of 20 is open, while 59 of 60 is still locked. The
    // numbers are shown padded to three digits, so 12 becomes 012, and the bar shows reached
    // divided by needed, 12 / 20 = 0.6. A threshold of 0 counts as open and its bar stays at 0.
    const Case cases[] = {
        {12, 20, true, "012", "020", 0.6f},
        {0, 80, true, "000", "080", 0.0f},
        {59, 60, true, "059", "060", 59.0f / 60.0f},
        {20, 20, false, "", "", 0.0f},
        {100, 80, false, "", "", 0.0f},
        {0, 0, false, "", "", 0.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.reached) + " of " + std::to_string(c.sceneSeparate));
        Save().SetInt(SaveConst::KEY_REACH_STAGE, c.reached);
        GameObject& button = Make("Level");
        GameObject& lock = Make("Lock", &button);
        auto& menu = button.AddComponent<MenuButton>();
        menu.sceneSeparate = c.sceneSeparate;
        menu.lockImg = &lock;
        menu.info1 = &MakeText("Info1", lock);
        menu.nowNum = &MakeText("NowNum", lock);
        menu.endNum = &MakeText("EndNum", lock);
        menu.info2 = &MakeText("Info2", lock);
        auto& bar = Make("Progress", &lock).AddComponent<Slider>();
        menu.progressBar = &bar;
        RunFrames(1);
        EXPECT_EQ(lock.activeSelf(), c.locked);
        EXPECT_EQ(menu.info1->text, c.locked ? "LV" : "");
        EXPECT_EQ(menu.info2->text, c.locked ? "CLEAR" : "");
        EXPECT_EQ(menu.nowNum->text, c.now);
        EXPECT_EQ(menu.endNum->text, c.end);
        EXPECT_NEAR(bar.normalizedValue(), c.progress, 1e-5f);
        // The button takes its children with it, and the extra frame lets the removal finish
        // before the next case.
        world->Destroy(button);
        RunFrames(1);
    }
}

TEST_F(MenuButtonTest, WorksWithoutItsOptionalTexts) {
    Save().SetInt(SaveConst::KEY_REACH_STAGE, 3);
    GameObject& button = Make("Closet");
    GameObject& lock = Make("Lock", &button);
    auto& menu = button.AddComponent<MenuButton>();
    menu.sceneSeparate = 10;
    menu.lockImg = &lock;
    RunFrames(1);
    EXPECT_TRUE(lock.activeSelf());
    Save().SetInt(SaveConst::KEY_REACH_STAGE, 10);
    Make("Closet again").AddComponent<MenuButton>().sceneSeparate = 10;
    RunFrames(1);  // no lock picture to hide: nothing happens
}

TEST_F(MenuButtonTest, ATapOnALockedButtonShakesTheLockAndSaysForAMomentWhatOpensIt) {
    Save().SetInt(SaveConst::KEY_REACH_STAGE, 3);
    GameObject& button = Make("Closet");
    GameObject& lock = Make("Lock", &button);
    auto& click = button.AddComponent<Button>();
    auto& menu = button.AddComponent<MenuButton>();
    menu.sceneSeparate = 10;
    menu.lockImg = &lock;
    menu.hintText = &MakeText("Label", button);
    menu.hintText->text = "CLOSET";
    RunFrames(1);

    InFrame([&] { click.Press(); });
    RunFrames(3);
    EXPECT_GT(lock.transform().localScale().x, 1.01f) << "the lock grows as it shakes";
    EXPECT_EQ(menu.hintText->text, "CLEAR 10 STAGES");
    RunFrames(30);
    EXPECT_FLOAT_EQ(lock.transform().localScale().x, 1) << "and settles back";

    RunFrames(60);  // a second tap while the hint shows keeps it for the full time again
    InFrame([&] { click.Press(); });
    // The second tap comes 94 frames after the first, so at this check the first tap's time ran
    // out 74 frames ago and only a restarted one can still hold the hint. The 30 frames that
    // follow end 10 frames past the new time.
    RunFrames(static_cast<int>(MenuButton::kHintSeconds * 60) - 20);
    EXPECT_EQ(menu.hintText->text, "CLEAR 10 STAGES");
    RunFrames(30);
    EXPECT_EQ(menu.hintText->text, "CLOSET");
}

TEST_F(MenuButtonTest, ATapOnAnOpenButtonShowsNoLockHint) {
    Save().SetInt(SaveConst::KEY_REACH_STAGE, 10);
    GameObject& button = Make("Closet");
    auto& click = button.AddComponent<Button>();
    auto& menu = button.AddComponent<MenuButton>();
    menu.sceneSeparate = 10;
    menu.lockImg = &Make("Lock", &button);
    menu.hintText = &MakeText("Label", button);
    menu.hintText->text = "CLOSET";
    RunFrames(1);
    InFrame([&] { click.Press(); });
    RunFrames(3);
    EXPECT_EQ(menu.hintText->text, "CLOSET");
}

}  // namespace
}  // namespace ew::test
