// The pictures' rasteriser on tiny models: a cube's silhouette lands where the camera puts it, the
// nearer face wins whatever the drawing order, blended faces mix with what lies behind them, the
// outline rings the silhouette and the key light brightens the faces turned to it.
#include <gtest/gtest.h>

#include "assetgen/pictures/Rasteriser.h"

namespace ew::test {
namespace {

using assetgen::Canvas;
using assetgen::MeshBuilder;
using assetgen::RasterCamera;
using assetgen::Rasteriser;
using assetgen::RasterOptions;
using assetgen::RasterTriangle;
using assetgen::Vec3;
using assetgen::Vec4;

RasterOptions Plain(int size) {
    RasterOptions o;
    o.width = o.height = size;
    o.supersample = 2;
    o.outlineWidth = 0;
    o.creaseWidth = 0;
    return o;
}

// A camera on +Z looking at the origin, showing [-1, 1] on both axes.
RasterCamera Front() {
    RasterCamera c;
    c.eye = {0, 0, 10};
    c.halfHeight = 1;
    return c;
}

std::vector<RasterTriangle> Cube(Vec3 centre, float size, Vec4 colour) {
    MeshBuilder m;
    m.Box(centre, Vec3(size));
    return assetgen::MeshTriangles(m, {colour});
}

// A square facing +Z at depth z.
std::vector<RasterTriangle> Square(float half, float z, Vec4 colour) {
    return {{{-half, -half, z}, {half, -half, z}, {half, half, z}, colour},
            {{-half, -half, z}, {half, half, z}, {-half, half, z}, colour}};
}

TEST(RasteriserTest, ACubeCoversExactlyItsProjectionOnATransparentBackground) {
    // The cube spans [-0.5, 0.5], so in a 64-pixel view of [-1, 1] it covers pixels 16 to 47.
    const Canvas c = Rasteriser(Plain(64)).Render(Cube({0, 0, 0}, 1, {0.8f, 0.3f, 0.2f, 1}), Front());
    struct Case {
        int x, y;
        bool inside;
    };
    for (const Case& k : std::vector<Case>{{32, 32, true},
                                           {16, 16, true},
                                           {47, 47, true},
                                           {16, 47, true},
                                           {15, 32, false},
                                           {48, 32, false},
                                           {32, 15, false},
                                           {32, 48, false},
                                           {0, 0, false},
                                           {63, 63, false}}) {
        EXPECT_FLOAT_EQ(c.At(k.x, k.y).a, k.inside ? 1.0f : 0.0f) << k.x << "," << k.y;
    }
}

TEST(RasteriserTest, AMovedCubeMovesOnScreenWithYUp) {
    // Moved up and to the right by half the view's half-height: 16 pixels up and right.
    const Canvas c = Rasteriser(Plain(64)).Render(Cube({0.5f, 0.5f, 0}, 0.5f, {1, 1, 1, 1}), Front());
    EXPECT_EQ(c.At(48, 16).a, 1.0f);
    EXPECT_EQ(c.At(16, 48).a, 0.0f);
    EXPECT_EQ(c.At(32, 32).a, 0.0f);
}

TEST(RasteriserTest, AModelIsDrawnWithItsNodePlacementsAndPaletteColours) {
    // The cube hangs under two nodes: the parent moves it right, the child up and scales it by half.
    assetgen::ModelBuilder model;
    const int green = model.Material("Green", {0, 1, 0, 1});
    MeshBuilder cube;
    cube.SetMaterial(green).Box({0, 0, 0}, Vec3(1));
    const int parent = model.AddNode("Parent", -1, {0.5f, 0, 0});
    const int child = model.AddNode("Child", parent, {0, 0.5f, 0}, {1, 0, 0, 0}, Vec3(0.5f));
    model.node(child).mesh = model.AddMesh("Cube", cube);
    const auto triangles = assetgen::ModelTriangles(model);
    ASSERT_EQ(triangles.size(), 12u);
    const Canvas c = Rasteriser(Plain(64)).Render(triangles, Front());
    EXPECT_EQ(c.At(48, 16).a, 1.0f);  // the cube's centre, (0.5, 0.5)
    EXPECT_GT(c.At(48, 16).g, 0.3f);
    EXPECT_EQ(c.At(48, 16).r, 0.0f);
    EXPECT_EQ(c.At(32, 32).a, 0.0f);  // nothing at the origin
    EXPECT_EQ(c.At(38, 16).a, 0.0f);  // half size: it reaches x = 0.25 only (pixel 40)
}

TEST(RasteriserTest, TheNearerFaceWinsWhateverTheOrder) {
    const Vec4 red{1, 0, 0, 1}, blue{0, 0, 1, 1};
    const auto near = Square(0.5f, 1, red), far = Square(0.8f, -1, blue);
    for (bool nearFirst : {true, false}) {
        std::vector<RasterTriangle> all = nearFirst ? near : far;
        const auto& second = nearFirst ? far : near;
        all.insert(all.end(), second.begin(), second.end());
        const Canvas c = Rasteriser(Plain(32)).Render(all, Front());
        const Vec4 centre = c.At(16, 16), rim = c.At(4, 16);
        EXPECT_GT(centre.r, 0.3f) << nearFirst;
        EXPECT_EQ(centre.b, 0.0f) << nearFirst;
        EXPECT_GT(rim.b, 0.3f) << nearFirst;
        EXPECT_EQ(rim.r, 0.0f) << nearFirst;
    }
}

TEST(RasteriserTest, BackFacesAreNotDrawn) {
    auto square = Square(0.5f, 0, {1, 1, 1, 1});
    for (RasterTriangle& t : square) std::swap(t.b, t.c);  // now facing away from the camera
    EXPECT_EQ(Rasteriser(Plain(16)).Render(square, Front()).At(8, 8).a, 0.0f);
}

TEST(RasteriserTest, ABlendedFaceMixesWithWhatIsBehindAndHidesBehindWhatIsNearer) {
    auto all = Square(0.8f, -1, {0, 0, 1, 1});
    const auto glass = Square(0.5f, 0, {1, 0, 0, 0.5f});
    const auto wall = Square(0.2f, 1, {0, 1, 0, 1});
    all.insert(all.end(), glass.begin(), glass.end());
    all.insert(all.end(), wall.begin(), wall.end());
    const Canvas c = Rasteriser(Plain(40)).Render(all, Front());
    const Vec4 mixed = c.At(12, 20);  // glass over blue
    EXPECT_GT(mixed.r, 0.2f);
    EXPECT_GT(mixed.b, 0.2f);
    EXPECT_FLOAT_EQ(mixed.a, 1.0f);
    const Vec4 front = c.At(20, 20);  // the opaque wall in front of the glass
    EXPECT_EQ(front.r, 0.0f);
    EXPECT_GT(front.g, 0.3f);
    const Vec4 alone = Rasteriser(Plain(40)).Render(glass, Front()).At(20, 20);  // glass over nothing
    EXPECT_NEAR(alone.a, 0.5f, 1e-5f);
}

TEST(RasteriserTest, TheOutlineRingsTheSilhouetteOnly) {
    RasterOptions o = Plain(64);
    o.outlineWidth = 3;
    o.outline = {0.1f, 0.1f, 0.1f, 1};
    const Canvas c = Rasteriser(o).Render(Cube({0, 0, 0}, 1, {1, 1, 1, 1}), Front());
    const Vec4 ring = c.At(14, 32);  // two pixels left of the cube
    EXPECT_EQ(ring.a, 1.0f);
    EXPECT_NEAR(ring.r, 0.1f, 1e-5f);
    EXPECT_EQ(c.At(10, 32).a, 0.0f);  // beyond the outline
    EXPECT_GT(c.At(32, 32).r, 0.5f);  // the face itself keeps its colour
}

TEST(RasteriserTest, FacesTurnedToTheKeyLightAreBrighter) {
    RasterOptions o = Plain(8);
    o.keyDirection = {0, 0, 1};  // from the camera
    o.fillDirection = {0, 1, 0};
    o.fill = 0;
    const auto lit = Rasteriser(o).Render(Square(0.9f, 0, {0.5f, 0.5f, 0.5f, 1}), Front()).At(4, 4);
    o.keyDirection = {1, 0, 0};  // from the side: the face gets ambient only
    const auto dark = Rasteriser(o).Render(Square(0.9f, 0, {0.5f, 0.5f, 0.5f, 1}), Front()).At(4, 4);
    EXPECT_GT(lit.r, dark.r + 0.1f);
}

}  // namespace
}  // namespace ew::test
