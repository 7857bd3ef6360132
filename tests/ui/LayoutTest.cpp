#include "UiFixture.h"

namespace ew::test {
namespace {

class LayoutTest : public UiTest {};

struct Anchoring {
    const char* name;
    Vec2 anchorMin, anchorMax, pivot, sizeDelta, anchoredPosition;
};

struct Screen {
    int width, height;
};

// The same anchored rectangles on four windows: the reference size, half of it (scale 0.5), a
// wider one and a taller one (scale 1: the spare length widens or lengthens the canvas).
constexpr Screen kScreens[] = {{1080, 1920}, {540, 960}, {1440, 1920}, {1080, 2400}};

struct LayoutCase {
    Anchoring anchoring;
    UiRect expected[4];  // per screen of kScreens
};

const LayoutCase kCases[] = {
    {{"centred", {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {200, 100}, {0, 0}},
     {{440, 910, 200, 100}, {220, 455, 100, 50}, {620, 910, 200, 100}, {440, 1150, 200, 100}}},
    {{"stretched with margins", {0, 0}, {1, 1}, {0.5f, 0.5f}, {-100, -200}, {0, 0}},
     {{50, 100, 980, 1720}, {25, 50, 490, 860}, {50, 100, 1340, 1720}, {50, 100, 980, 2200}}},
    {{"top-right corner, inset", {1, 1}, {1, 1}, {1, 1}, {300, 150}, {-20, -40}},
     {{760, 40, 300, 150}, {380, 20, 150, 75}, {1120, 40, 300, 150}, {760, 40, 300, 150}}},
    {{"bottom bar, raised", {0, 0}, {1, 0}, {0.5f, 0}, {0, 200}, {0, 10}},
     {{0, 1710, 1080, 200}, {0, 855, 540, 100}, {0, 1710, 1440, 200}, {0, 2190, 1080, 200}}},
};

TEST_F(LayoutTest, AnchoredRectsFollowTheCanvasScaler) {
    GameObject& canvas = MakeCanvas();
    for (const LayoutCase& c : kCases) {
        GameObject& go = world.CreateGameObject(c.anchoring.name, &canvas.transform());
        auto& rt = go.AddComponent<RectTransform>();
        rt.anchorMin = c.anchoring.anchorMin;
        rt.anchorMax = c.anchoring.anchorMax;
        rt.pivot = c.anchoring.pivot;
        rt.sizeDelta = c.anchoring.sizeDelta;
        rt.anchoredPosition = c.anchoring.anchoredPosition;
    }
    for (std::size_t s = 0; s < std::size(kScreens); ++s) {
        input.SetScreenSize(kScreens[s].width, kScreens[s].height);
        std::vector<UiNode> nodes;
        CollectUi(world, nodes);
        ASSERT_EQ(nodes.size(), std::size(kCases) + 1);
        ExpectRectNear(nodes[0].rect,
                       {0, 0, static_cast<float>(kScreens[s].width), static_cast<float>(kScreens[s].height)});
        for (std::size_t i = 0; i < std::size(kCases); ++i) {
            SCOPED_TRACE(testing::Message() << kCases[i].anchoring.name << " on " << kScreens[s].width << "x"
                                            << kScreens[s].height);
            ExpectRectNear(nodes[i + 1].rect, kCases[i].expected[s]);
            ExpectRectNear(ScreenRectOf(*nodes[i + 1].object).value(), kCases[i].expected[s]);
        }
    }
}

TEST_F(LayoutTest, ChildrenLayOutInsideTheirParentAndFollowItsScale) {
    GameObject& canvas = MakeCanvas();
    GameObject& panel = MakeRect(canvas, "Panel", {540, 960}, {400, 200});  // pixels 340..740, 860..1060
    GameObject& inset = world.CreateGameObject("Inset", &panel.transform());
    auto& rt = inset.AddComponent<RectTransform>();
    rt.FillParent();
    rt.sizeDelta = {-20, -40};
    ExpectRectNear(ScreenRectOf(inset).value(), {350, 880, 380, 160});

    // A parent scaled by 2 about its centre doubles itself and its children around that centre.
    panel.transform().SetLocalScale({2, 2, 1});
    ExpectRectNear(ScreenRectOf(panel).value(), {140, 760, 800, 400});
    ExpectRectNear(ScreenRectOf(inset).value(), {160, 800, 760, 320});

    // A child without a RectTransform fills its parent.
    GameObject& plain = world.CreateGameObject("Plain", &panel.transform());
    ExpectRectNear(ScreenRectOf(plain).value(), ScreenRectOf(panel).value());
}

TEST_F(LayoutTest, AnExplicitScreenSizeOverridesTheInputs) {
    GameObject& canvas = MakeCanvas();
    canvas.GetComponent<Canvas>()->screenSize = {540, 960};
    GameObject& box = MakeRect(canvas, "Box", {540, 960}, {200, 100});
    EXPECT_FLOAT_EQ(canvas.GetComponent<Canvas>()->ScaleFactor(), 0.5f);
    ExpectRectNear(ScreenRectOf(box).value(), {220, 455, 100, 50});
}

// A point of the canvas reached from under another parent: a scaled, off-centre panel's child is
// placed so its pivot lands on a point given in canvas units, wherever that child's anchors are.
TEST_F(LayoutTest, AnObjectIsPlacedOnACanvasPointFromUnderAnyParent) {
    GameObject& canvas = MakeCanvas();
    GameObject& panel = MakeRect(canvas, "Panel", {300, 1400}, {400, 200});
    panel.transform().SetLocalScale({2, 0.5f, 1});
    GameObject& coin = MakeRect(panel, "Coin", {50, 20}, {40, 40});
    auto& rt = *coin.GetComponent<RectTransform>();
    rt.anchorMin = {0.25f, 1};
    rt.anchorMax = {0.75f, 1};
    rt.pivot = {0.2f, 0.7f};
    GameObject& icon = MakeRect(canvas, "Icon", {900, 1800}, {80, 80});

    EXPECT_EQ(CanvasPointOf(icon), std::optional<Vec2>(Vec2{900, 1800}));
    const Vec2 target = CanvasPointOf(icon).value();
    rt.anchoredPosition = AnchoredPositionAt(coin, target).value();
    const Vec2 reached = CanvasPointOf(coin).value();
    EXPECT_NEAR(reached.x, target.x, 1e-3f);
    EXPECT_NEAR(reached.y, target.y, 1e-3f);
    // The pivot's pixels on the screen: the canvas is 1080 x 1920 units on a screen of as many pixels.
    const UiRect r = ScreenRectOf(coin).value();
    EXPECT_NEAR(r.x + rt.pivot.x * r.width, 900, 1e-2f);
    EXPECT_NEAR(r.y + (1 - rt.pivot.y) * r.height, 1920 - 1800, 1e-2f);

    GameObject& loose = world.CreateGameObject("Loose");
    loose.AddComponent<RectTransform>();
    EXPECT_FALSE(CanvasPointOf(loose).has_value());
    EXPECT_FALSE(AnchoredPositionAt(loose, target).has_value());
}

TEST_F(LayoutTest, ObjectsOutsideACanvasHaveNoScreenRect) {
    GameObject& loose = world.CreateGameObject("Loose");
    loose.AddComponent<RectTransform>();
    EXPECT_FALSE(ScreenRectOf(loose).has_value());
}

}  // namespace
}  // namespace ew::test
