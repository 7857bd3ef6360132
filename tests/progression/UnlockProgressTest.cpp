// The closet's progress panel numbers: which counter each unlock type shows, and the bar's fill.
#include <gtest/gtest.h>

#include <string>

#include "ProgressionFixture.h"
#include "progression/UnlockProgress.h"

namespace ew {
namespace {

class UnlockProgressTest : public test::ProgressionFixture {};

TEST_F(UnlockProgressTest, EachCounterTypeShowsItsCounterAndLabelsAndCoinsShowNone) {
    SaveData& save = Save();
    save.SetInt("REACH_STAGE", 45);
    save.SetInt("VSENTRY", 120);
    save.SetInt("VSWIN", 7);
    save.SetInt("SCORE", 98);
    struct Case {
        int type;
        int counter;
        const char* info1;
        const char* info2;
    };
    const Case cases[] = {{1, 45, "LV", "CLEAR"},
                          {2, 120, "VS", "ENTRY"},
                          {3, 7, "VS", "WIN"},
                          {4, 98, "VS", "SCORE"},
                          {6, 1, "LOGIN", "DAY"}};  // no login day stored yet: the first one
    for (const Case& c : cases) {
        const auto p = UnlockProgress::Of(*world_, c.type);
        ASSERT_TRUE(p) << "type " << c.type;
        EXPECT_EQ(p->counter, c.counter) << "type " << c.type;
        EXPECT_EQ(p->info1, c.info1) << "type " << c.type;
        EXPECT_EQ(p->info2, c.info2) << "type " << c.type;
    }
    EXPECT_FALSE(UnlockProgress::Of(*world_, 5)) << "bought with coins: the buy panel, no counter";
    EXPECT_FALSE(UnlockProgress::Of(*world_, 0));
    EXPECT_FALSE(UnlockProgress::Of(*world_, 7));
}

TEST(UnlockProgressFill, TheBarFillsByTheShareReachedAndStaysFullPastThePoint) {
    EXPECT_FLOAT_EQ(UnlockProgress::Fill(45, 90), 0.5f);
    EXPECT_FLOAT_EQ(UnlockProgress::Fill(0, 10), 0.0f);
    EXPECT_FLOAT_EQ(UnlockProgress::Fill(101, 100), 1.0f);
    EXPECT_FLOAT_EQ(UnlockProgress::Fill(3, 0), 1.0f);   // a point of 0 is reached from the start
    EXPECT_FLOAT_EQ(UnlockProgress::Fill(-4, 10), 0.0f);  // a broken counter never shows as progress
}

}  // namespace
}  // namespace ew
