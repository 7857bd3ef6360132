/*
 * Tests text from bytes to drawn quads: UTF-8 decoding, font loading, line layout, the glyph atlas
 * and the UI draw list. The layout tests call LayoutText directly with the UI system's font and
 * atlas, while the draw-list tests add Text components and call BuildDrawList. Both paths fill the
 * same atlas, whose size and layout can change while glyphs are added, so texture coordinates are
 * checked against the atlas as it stands after the build. The font, atlas and UTF-8 tests at the
 * end need no world.
 */
#include <algorithm>
#include <cmath>

#include "UiFixture.h"
#include "platform/ui/Font.h"
#include "platform/ui/GlyphAtlas.h"
#include "platform/ui/TextLayout.h"
#include "platform/ui/Utf8.h"

namespace ew::test {
namespace {

class TextTest : public UiTest {
protected:
    // The base is built first, with the test font, so its world exists by the time MakeCanvas uses
    // it.
    TextTest() : UiTest(true), canvas(MakeCanvas()) {}

    Text& MakeText(const std::string& s, Vec2 center, Vec2 size, float fontSize = 40) {
        Text& t = MakeRect(canvas, "Text", center, size).AddComponent<Text>();
        t.text = s;
        t.fontSize = fontSize;
        return t;
    }
    // Uses the fixture's own atlas, so glyphs from earlier calls in the same test are still in it.
    TextLayoutResult Layout(std::string_view s, const UiRect& rect, TextStyle style = {}) {
        return LayoutText(*ui.font(), ui.atlas(), s, rect, style);
    }
    static UiRect Bounds(const std::vector<GlyphQuad>& glyphs) {
        // Starts from limits that any real glyph replaces. An empty list would give a rectangle of
        // negative size, so callers check that there are glyphs or know there are.
        float x0 = 1e9f, y0 = 1e9f, x1 = -1e9f, y1 = -1e9f;
        for (const GlyphQuad& g : glyphs) {
            x0 = std::min(x0, g.rect.x);
            y0 = std::min(y0, g.rect.y);
            x1 = std::max(x1, g.rect.right());
            y1 = std::max(y1, g.rect.bottom());
        }
        return {x0, y0, x1 - x0, y1 - y0};
    }

    GameObject& canvas;
};

TEST_F(TextTest, GlyphsStayInsideTheRectForEveryAlignment) {
    const UiRect rect{100, 200, 600, 300};
    const float slack = 2;  // glyph bitmaps reach a pixel past their advance box
    // The nine anchors run row by row: a % 3 is the column and a / 3 the row. Value 5 gives column
    // 2 and row 1, the right edge at middle height.
    for (int a = 0; a < 9; ++a) {
        SCOPED_TRACE(testing::Message() << "alignment " << a);
        TextStyle style;
        style.pixelHeight = 40;
        style.alignment = static_cast<TextAnchor>(a);
        const TextLayoutResult r = Layout("Hello, world", rect, style);
        ASSERT_EQ(r.glyphs.size(), 11u) << "one quad per visible character, none for the space";
        const UiRect b = Bounds(r.glyphs);
        EXPECT_GE(b.x, rect.x - slack);
        EXPECT_LE(b.right(), rect.right() + slack);
        EXPECT_GE(b.y, rect.y - slack);
        EXPECT_LE(b.bottom(), rect.bottom() + slack);
        const int column = a % 3, row = a / 3;
        // The gaps are measured from the ink, not from the line box, which is why the vertical
        // checks allow 15 pixels where the horizontal ones allow 5 or 6.
        const float leftGap = b.x - rect.x, rightGap = rect.right() - b.right();
        const float topGap = b.y - rect.y, bottomGap = rect.bottom() - b.bottom();
        switch (column) {
            case 0:
                EXPECT_LT(leftGap, 5);
                break;
            case 1:
                EXPECT_NEAR(leftGap, rightGap, 6);
                break;
            default:
                EXPECT_LT(rightGap, 5);
                break;
        }
        switch (row) {
            case 0:
                EXPECT_LT(topGap, 15);
                break;
            case 1:
                EXPECT_NEAR(topGap, bottomGap, 15);
                break;
            default:
                EXPECT_LT(bottomGap, 15);
                break;
        }
    }
}

TEST_F(TextTest, LineBreaksAndWrappingMakeLines) {
    const UiRect rect{0, 0, 400, 1000};
    TextStyle style;
    style.pixelHeight = 40;
    TextLayoutResult r = Layout("A\nB", rect, style);
    EXPECT_EQ(r.lineCount, 2);
    ASSERT_EQ(r.glyphs.size(), 2u);
    // The 5 pixels of leeway let the ink of the two lines come close without failing; a B on the
    // same line as the A would still fail.
    EXPECT_GT(r.glyphs[1].rect.y, r.glyphs[0].rect.bottom() - 5) << "B sits on the next line";
    EXPECT_NEAR(r.glyphs[0].rect.x, r.glyphs[1].rect.x, 3);

    r = Layout("the quick brown fox jumps over the lazy dog", rect, style);
    EXPECT_GE(r.lineCount, 3);
    EXPECT_LE(r.size.x, rect.width);
    EXPECT_LE(Bounds(r.glyphs).right(), rect.right() + 2);

    style.wrap = false;
    r = Layout("the quick brown fox jumps over the lazy dog", rect, style);
    EXPECT_EQ(r.lineCount, 1);
    EXPECT_GT(r.size.x, rect.width) << "without wrapping a long line overflows";

    style.wrap = true;
    r = Layout("abcdefghijklmnopqrstuvwxyzabcdefghijklmnopqrstuvwxyz", {0, 0, 200, 1000}, style);
    EXPECT_GE(r.lineCount, 3) << "a word longer than the line breaks between characters";
    EXPECT_LE(r.size.x, 200);
}

TEST_F(TextTest, MissingGlyphsAndBrokenUtf8DoNotStopTheText) {
    // Index 0 is the font's missing-glyph entry, so this makes sure the character really is
    // absent.
    ASSERT_EQ(ui.font()->GlyphIndex(U'\u6F22'), 0) << "the test needs a character the font lacks";
    // The literal is split because a hex escape takes every hex digit after it: "\xA2b" would be
    // read as one escape. The bytes are a, a valid three-byte character, b, the invalid byte FF, a
    // lead byte C3 without its continuation, and c.
    const TextLayoutResult r = Layout(
        "a\xE6\xBC\xA2"
        "b\xFF\xC3"
        "c",
        {0, 0, 800, 100});
    EXPECT_EQ(r.lineCount, 1);
    EXPECT_GE(r.glyphs.size(), 3u);  // a, b and c at least; the missing ones draw the font's box
    EXPECT_TRUE(r.complete);
    EXPECT_TRUE(Layout("", {0, 0, 100, 100}).glyphs.empty());
}

TEST_F(TextTest, TheDrawListHasGlyphQuadsOfTheAtlasWithTheOutlineUnderneath) {
    Text& t = MakeText("Hi!", {540, 960}, {600, 200});
    t.color = {1, 0, 0, 1};
    ui.BuildDrawList();
    // Each quad has four vertices, so the three characters of "Hi!" make 12 vertices.
    const std::size_t plain = ui.drawList().vertices.size() / 4;
    EXPECT_EQ(plain, 3u);
    ASSERT_EQ(ui.drawList().commands.size(), 1u);
    EXPECT_EQ(ui.drawList().commands[0].image, ui.atlas().image());

    t.outlineWidth = 2;
    t.outlineColor = {0, 0, 1, 1};
    ui.BuildDrawList();
    const auto& v = ui.drawList().vertices;
    // Nine times the plain count: 3 glyphs give 27 quads, or 108 vertices. Quads are drawn in list
    // order, so the outline has to come first.
    ASSERT_EQ(v.size() / 4, plain * 9) << "eight outline copies and the text";
    EXPECT_EQ(v.front().color, (Color{0, 0, 1, 1}));
    EXPECT_EQ(v.back().color, (Color{1, 0, 0, 1})) << "the text is drawn last, over its outline";
    // The first copy sits up and left by the outline width, the last one down and right.
    const UiVertex& text = v[plain * 8 * 4];
    // With three glyphs the text itself starts at vertex 96 and the eighth copy at vertex 84. All
    // copies keep the same glyph order, so their first vertices can be compared directly.
    EXPECT_EQ(v[0].position, text.position + Vec2(-2, -2));
    EXPECT_EQ(v[(plain * 7) * 4].position, text.position + Vec2(2, 2));

    // Every glyph quad samples atlas pixels of its own size: the UVs match the atlas as it is now.
    const Image& atlas = *ui.atlas().image();
    // Vertices q and q + 2 are opposite corners of a quad. The UV span times the atlas size gives
    // pixels, which must equal the quad's size on screen, or the glyph would be stretched.
    for (std::size_t q = 0; q < v.size(); q += 4) {
        EXPECT_NEAR((v[q + 2].uv.x - v[q].uv.x) * static_cast<float>(atlas.width),
                    v[q + 2].position.x - v[q].position.x, 0.01f);
        EXPECT_NEAR((v[q + 2].uv.y - v[q].uv.y) * static_cast<float>(atlas.height),
                    v[q + 2].position.y - v[q].position.y, 0.01f);
    }
}

TEST_F(TextTest, TextScalesWithTheCanvas) {
    MakeText("H", {540, 960}, {600, 200}, 80);
    ui.BuildDrawList();
    // Opposite corners of the first quad give the drawn height of the glyph.
    const float big = ui.drawList().vertices[2].position.y - ui.drawList().vertices[0].position.y;
    // Half the width and half the height keep the screen's shape, so the canvas scale halves as
    // well. The tolerance allows for the glyph bitmap's size not halving exactly.
    input.SetScreenSize(540, 960);
    ui.BuildDrawList();
    const float small = ui.drawList().vertices[2].position.y - ui.drawList().vertices[0].position.y;
    EXPECT_NEAR(small, big / 2, 1.5f);
}

TEST_F(TextTest, ADrawListBuiltWhileTheAtlasGrowsIsRebuiltWithCurrentUvs) {
    // Many sizes in one frame overflow the first atlas page, so it grows midway through the build.
    for (int size = 20; size < 120; size += 10)
        MakeText("ABCDEFGHIJKLMNOPQRSTUVWXYZ", {540, static_cast<float>(size * 10)}, {1080, 200},
                 static_cast<float>(size));
    // Read before the build, because the build is what makes the atlas grow.
    const int heightBefore = ui.atlas().image()->height;
    ui.BuildDrawList();
    const Image& atlas = *ui.atlas().image();
    // Without growth the loop below would pass without proving anything. When the height changes,
    // a v coordinate computed earlier as y / height points at the wrong row, so quads written
    // before the growth must be redone.
    ASSERT_GT(atlas.height, heightBefore);
    const auto& v = ui.drawList().vertices;
    for (std::size_t q = 0; q < v.size(); q += 4)
        ASSERT_NEAR((v[q + 2].uv.y - v[q].uv.y) * static_cast<float>(atlas.height),
                    v[q + 2].position.y - v[q].position.y, 0.01f);
}

// Uses a tiny atlas and one letter at many sizes; each size is a glyph of its own.
TEST(GlyphAtlas, StartsOverWhenFullAndRefusesAGlyphLargerThanItself) {
    const auto font = Font::FromFile(EMBERWALK_TEST_FONT);
    GlyphAtlas atlas(64, 32, 32);
    const int a = font->GlyphIndex(U'A');
    ASSERT_NE(atlas.Find(*font, a, 20), nullptr);
    const auto layout = atlas.layoutVersion();
    // Nine more sizes make ten glyphs in all. Every request must succeed even though the page
    // fills up, so the atlas drops older glyphs to make room; a count below ten shows that it did.
    for (int size = 21; size < 30; ++size) ASSERT_NE(atlas.Find(*font, a, size), nullptr);
    EXPECT_NE(atlas.layoutVersion(), layout) << "the page filled and started over";
    EXPECT_LT(atlas.glyphCount(), 10u);
    // A glyph of 200 pixels cannot fit even on an empty page, so Find returns null instead of
    // clearing the page for nothing.
    EXPECT_EQ(atlas.Find(*font, a, 200), nullptr);
    const TextLayoutResult r = LayoutText(*font, atlas, "A", {0, 0, 500, 500}, TextStyle{200});
    // Layout passes the refusal on through this flag, so a caller can tell that glyphs are
    // missing.
    EXPECT_FALSE(r.complete);
}

// Data too short for a font, data of some length without a valid header, and a missing file all
// raise the same DataError.
TEST(Font, RefusesWhatIsNoFont) {
    EXPECT_THROW(Font::FromBytes({1, 2, 3}, "three bytes"), DataError);
    EXPECT_THROW(Font::FromBytes(std::vector<std::uint8_t>(64, 0), "zeros"), DataError);
    EXPECT_THROW(Font::FromFile("/nonexistent/font.ttf"), DataError);
}

TEST(Utf8, DecodesAndReplacesMalformedSequences) {
    struct Case {
        const char* bytes;
        std::vector<char32_t> expected;
    };
    // The three-byte case works out as 2 << 12 | 2 << 6 | 2C = 20AC. Each malformed sequence here
    // gives one replacement character however many bytes it has, and a byte that breaks off a
    // sequence is decoded in its own right, so the a after E2 82 survives.
    const Case cases[] = {
        {"abc", {U'a', U'b', U'c'}},
        {"\xC3\xA9", {0xE9}},
        {"\xE2\x82\xAC", {0x20AC}},
        {"\xF0\x9F\x98\x80", {0x1F600}},
        {"\xFF"
         "a",
         {kReplacementCharacter, U'a'}},
        {"\xC3", {kReplacementCharacter}},          // cut short
        {"\xC0\xAF", {kReplacementCharacter}},      // overlong '/'
        {"\xED\xA0\x80", {kReplacementCharacter}},  // a surrogate
        {"\xE2\x82"
         "a",
         {kReplacementCharacter, U'a'}},  // broken off by an ASCII byte
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.bytes);
        EXPECT_EQ(DecodeUtf8(c.bytes), c.expected);
    }
    // One character for each encoded length, from one byte to four.
    const std::vector<char32_t> round = {U'a', 0xE9, 0x20AC, 0x1F600};
    EXPECT_EQ(DecodeUtf8(EncodeUtf8(round)), round);
}

}  // namespace
}  // namespace ew::test
