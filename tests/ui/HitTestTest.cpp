/*
 * Checks which graphic a screen point hits and that pointer input asks the same question. Raycast
 * is tried on stacked objects that are switched off one at a time, which shows both what makes a
 * graphic hittable and which one wins. A higher canvas sort order comes first, then the later
 * sibling, then a child over its parent. The last test goes through the input instead, to check
 * the direction of y.
 */
#include "UiFixture.h"

namespace ew::test {
namespace {

class HitTestTest : public UiTest {};

// The centre of the 1080 x 1920 screen. Flipping y leaves it in place (1920 - 960 = 960), so tests
// at this point do not depend on which edge y is counted from.
constexpr Vec2 kMiddle{540, 960};

TEST_F(HitTestTest, OnlyActiveRaycastTargetsAreHit) {
    GameObject& canvas = MakeCanvas();
    GameObject& panel = MakeRect(canvas, "Panel", kMiddle, {600, 600});
    GameObject& image = MakeImage(panel, "Image", {300, 300}, {200, 200});
    UiImage* graphic = image.GetComponent<UiImage>();
    EXPECT_EQ(ui.Raycast(kMiddle), graphic);
    // The image covers x 440..640 and the panel 240..840, so x 690 lies on the panel alone.
    EXPECT_EQ(ui.Raycast({kMiddle.x + 150, kMiddle.y}), nullptr)
        << "outside the image, on a panel without graphic";

    panel.SetActive(false);
    EXPECT_EQ(ui.Raycast(kMiddle), nullptr) << "inactive parent";
    // Each switch is put back before the next is tried, so every miss has a single cause.
    panel.SetActive(true);

    graphic->raycastTarget = false;
    EXPECT_EQ(ui.Raycast(kMiddle), nullptr) << "not a raycast target";
    graphic->raycastTarget = true;

    graphic->SetEnabled(false);
    EXPECT_EQ(ui.Raycast(kMiddle), nullptr) << "disabled graphic";
    graphic->SetEnabled(true);

    canvas.GetComponent<Canvas>()->SetEnabled(false);
    EXPECT_EQ(ui.Raycast(kMiddle), nullptr) << "disabled canvas";
}

TEST_F(HitTestTest, TopmostWins) {
    GameObject& low = MakeCanvas("Low", 0);
    GameObject& high = MakeCanvas("High", 5);
    // Created first but sorted above: sort order beats creation order.
    GameObject& highTop = MakeImage(high, "HighImage", {540, 960}, {100, 100});
    GameObject& first = MakeImage(low, "First", {540, 960}, {400, 400});
    GameObject& second = MakeImage(low, "Second", {540, 960}, {300, 300});
    // Position (200, 200) is the centre of the 400 x 400 parent, so all four images overlap at
    // kMiddle.
    GameObject& child = MakeImage(first, "ChildOfFirst", {200, 200}, {50, 50});

    EXPECT_EQ(ui.Raycast(kMiddle), highTop.GetComponent<UiImage>()) << "higher sort order";
    high.SetActive(false);
    EXPECT_EQ(ui.Raycast(kMiddle), second.GetComponent<UiImage>())
        << "later sibling over an earlier one's child";
    second.SetActive(false);
    EXPECT_EQ(ui.Raycast(kMiddle), child.GetComponent<UiImage>()) << "child over its parent";
    child.SetActive(false);
    EXPECT_EQ(ui.Raycast(kMiddle), first.GetComponent<UiImage>());

    // Reordering the siblings changes which is on top.
    second.SetActive(true);
    // Index 0 puts Second before First, which makes First the later sibling. Its child is still
    // inactive, so First itself is hit.
    second.transform().SetSiblingIndex(0);
    EXPECT_EQ(ui.Raycast(kMiddle), first.GetComponent<UiImage>());
}

TEST_F(HitTestTest, InputAsksTheHitTestWithItsBottomLeftPositions) {
    GameObject& canvas = MakeCanvas();
    MakeImage(canvas, "TopStrip", {540, 1870}, {1080, 100});  // pixels y 0..100 from the top
    // Canvas y 1870 counts from the bottom, so the strip lies at the top of the screen and a press
    // 50 pixels down reaches it. A missing or doubled flip would swap the two results.
    Down({540, 50});
    EXPECT_TRUE(input.IsPointerOverUi());
    Up({540, 50});
    Down({540, 1870});  // the same strip mirrored to the bottom: nothing there
    EXPECT_FALSE(input.IsPointerOverUi());
    Up({540, 1870});
}

}  // namespace
}  // namespace ew::test
