/*
 * Checks what the UI hands to the renderer: the quads, their colours and texture coordinates, and
 * how they are grouped into commands. The tests build a small canvas, produce a draw list through
 * Frame or BuildDrawList, and turn it back into rectangles with Quads. Rectangles are in screen
 * pixels with y counted from the top, so an object placed at a low canvas y shows up with a high
 * one.
 */
#include <memory>

#include "DrawnQuads.h"
#include "UiFixture.h"

namespace ew::test {
namespace {

class DrawListTest : public UiTest {
protected:
    DrawListTest() : canvas(MakeCanvas()) {}
    GameObject& canvas;
};

TEST_F(DrawListTest, TheFadeImageCoversTheScreenWithTheAlphaGameCodeSets) {
    GameObject& fade = world.CreateGameObject("Fade", &canvas.transform());
    fade.AddComponent<RectTransform>().FillParent();
    UiImage& image = fade.AddComponent<UiImage>();
    image.color = {0, 0, 0, 0.4f};
    Frame();
    EXPECT_FLOAT_EQ(fade.GetComponent<UiImage>()->color.a, 0.4f);
    auto quads = Quads(ui.drawList());
    ASSERT_EQ(quads.size(), 1u);
    ExpectRectNear(quads[0].rect, {0, 0, 1080, 1920});
    EXPECT_FLOAT_EQ(quads[0].color.a, 0.4f);

    // A fully transparent image must write no vertices at all, not an invisible quad.
    image.color.a = 0;  // faded out: nothing to draw
    Frame();
    EXPECT_TRUE(ui.drawList().vertices.empty());
}

TEST_F(DrawListTest, HiddenPanelsAreNotDrawn) {
    GameObject& panel = MakeImage(canvas, "Panel", {540, 960}, {500, 500});
    MakeImage(panel, "Inner", {250, 250}, {100, 100});
    Frame();
    EXPECT_EQ(Quads(ui.drawList()).size(), 2u);
    panel.SetActive(false);
    Frame();
    EXPECT_TRUE(Quads(ui.drawList()).empty());
}

TEST_F(DrawListTest, CanvasesDrawBySortOrderAndQuadsOfOneImageShareACommand) {
    GameObject& top = MakeCanvas("Top", 3);  // created after the fixture's canvas, above it anyway
    // The sort orders now oppose the creation order: the canvas made first gets 4 and so draws
    // last.
    top.GetComponent<Canvas>()->sortOrder = 3;
    canvas.GetComponent<Canvas>()->sortOrder = 4;
    MakeImage(top, "OnTop", {100, 100}, {10, 10});
    MakeImage(canvas, "Plain1", {200, 200}, {10, 10});
    MakeImage(canvas, "Plain2", {300, 300}, {10, 10});
    auto picture = std::make_shared<Image>();
    picture->width = picture->height = 1;
    picture->rgba = {255, 255, 255, 255};
    MakeImage(canvas, "Picture", {400, 400}, {10, 10}).GetComponent<UiImage>()->SetImage(picture);
    ui.BuildDrawList();
    const auto quads = Quads(ui.drawList());
    ASSERT_EQ(quads.size(), 4u);
    EXPECT_FLOAT_EQ(quads[0].rect.x, 95) << "sort order 3 first";
    EXPECT_FLOAT_EQ(quads[3].rect.x, 395);
    ASSERT_EQ(ui.drawList().commands.size(), 2u);
    // Three quads without an image, at six indices each, make 18. They share a command although
    // they come from two canvases; the picture then needs a second one.
    EXPECT_EQ(ui.drawList().commands[0].indexCount, 18u);
    EXPECT_EQ(ui.drawList().commands[1].image, picture);
}

TEST_F(DrawListTest, PreserveAspectAndFillShapeTheQuad) {
    auto wide = std::make_shared<Image>();
    wide->width = 200;
    wide->height = 100;
    wide->rgba.assign(200 * 100 * 4, 255);
    UiImage& image =
        *MakeImage(canvas, "Picture", {540, 960}, {400, 400}).GetComponent<UiImage>();  // 340..740
    image.SetImage(wide);
    // The picture is 2:1, so in the 400 x 400 box it keeps the full width, shrinks to 200 high and
    // is centred: 760 + 100 = 860.
    image.preserveAspect = true;
    ui.BuildDrawList();
    ExpectRectNear(Quads(ui.drawList()).at(0).rect, {340, 860, 400, 200});

    image.preserveAspect = false;
    image.type = UiImage::Type::Filled;
    // A quarter of 400 leaves a quad 100 wide. The texture coordinates stop at 0.25 as well, so
    // the picture is cut off and not squeezed.
    image.fillAmount = 0.25f;
    ui.BuildDrawList();
    DrawnQuad q = Quads(ui.drawList()).at(0);
    ExpectRectNear(q.rect, {340, 760, 100, 400});
    EXPECT_FLOAT_EQ(q.uvMax.x, 0.25f);

    image.fillMethod = UiImage::FillMethod::Vertical;
    ui.BuildDrawList();
    q = Quads(ui.drawList()).at(0);
    // The box ends at y 1160, so the lowest quarter starts at 1160 - 100 = 1060 and shows the
    // texture from v 0.75 down.
    ExpectRectNear(q.rect, {340, 1060, 400, 100});  // a vertical fill grows from the bottom
    EXPECT_FLOAT_EQ(q.uvMin.y, 0.75f);

    image.SetNativeSize();
    EXPECT_EQ(image.gameObject().GetComponent<RectTransform>()->sizeDelta, Vec2(200, 100));
}

TEST_F(DrawListTest, ButtonsTintTheirGraphicByStateWithoutChangingItsColour) {
    Button& b = MakeButton(canvas, "B", {540, 960}, {200, 100});
    b.pressedColor = {0.5f, 0.5f, 0.5f, 1};
    b.disabledColor = {1, 1, 1, 0.25f};
    // Reads the list afresh on each call. After Down and Up no Frame is called, so those helpers
    // have to leave an up-to-date list.
    auto drawnColor = [&] { return Quads(ui.drawList()).at(0).color; };
    Frame();
    EXPECT_EQ(drawnColor(), (Color{1, 1, 1, 1}));
    Down({540, 960});
    EXPECT_EQ(drawnColor(), (Color{0.5f, 0.5f, 0.5f, 1}));
    Up({540, 960});
    EXPECT_EQ(drawnColor(), (Color{1, 1, 1, 1}));
    b.interactable = false;
    Frame();
    EXPECT_EQ(drawnColor(), (Color{1, 1, 1, 0.25f}));
    // The tint goes into the vertices alone; the colour stored in the image stays white.
    EXPECT_EQ(b.gameObject().GetComponent<UiImage>()->color, (Color{1, 1, 1, 1}));
}

}  // namespace
}  // namespace ew::test
