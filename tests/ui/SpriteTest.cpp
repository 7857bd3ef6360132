/*
 * Checks how an image named in scene data gets from an asset catalogue into the UI draw list. The
 * fixture writes real files to a temporary folder, and each test opens a scene on them, then steps
 * frames and looks at the image component, the drawn quads and the world's log. A load starts when
 * the image becomes active and ends on a later frame, so the tests look both before and after
 * Frame. The catalogue has to be added before the scene is opened for the picture to be found.
 */
#include <algorithm>
#include <string>

#include "DrawnQuads.h"
#include "UiFixture.h"
#include "assets/TempAssetFolder.h"
#include "platform/assets/AssetCatalogue.h"
#include "platform/render/ImageAsset.h"
#include "platform/render/PngFile.h"

namespace ew::test {
namespace {

// A scene of one canvas with one image whose picture comes from scene data, in a world with an
// asset catalogue of a real 2x1 PNG ("Picture/Red") and a file that is no PNG ("Picture/Broken").
class SpriteTest : public UiTest {
protected:
    SpriteTest() {
        Image red;
        red.width = 2;
        red.height = 1;
        // Two RGBA pixels whose red values differ, 255 and 200, so a test can tell the second
        // pixel from the first.
        red.rgba = {255, 0, 0, 255, 200, 0, 0, 255};
        std::string error;
        EXPECT_TRUE(WritePng(red, folder.Path("red.png"), &error)) << error;
        folder.Write("pictures/broken.png", "not a picture");
        folder.Write("catalogue.json", R"({"format": 1, "assets": [
            {"key": "Picture/Red", "path": "red.png", "kind": "image"},
            {"key": "Picture/Broken", "path": "pictures/broken.png", "kind": "image"}]})");
    }

    // Kept out of the constructor so that a test can also run without a catalogue. The image kind
    // is registered before the manifest, whose entries are of kind "image", is added.
    AssetCatalogue& AddCatalogue() {
        auto& catalogue = world.AddSystem<AssetCatalogue>(world);
        RegisterImageAssetKind(catalogue.kinds());
        catalogue.AddManifest(folder.Path("catalogue.json"));
        return catalogue;
    }

    // Opens a scene whose image "Canvas/Picture" shows `sprite`, tinted `color`; `active` false
    // puts it under a hidden panel "Canvas/Panel".
    UiImage& OpenScene(const std::string& sprite, bool active = true) {
        // The scene text is pasted together around the sprite key, so the key must not hold
        // characters that JSON needs escaped. The red tint of 0.5 is what the tests look for in
        // the drawn quad.
        const std::string image = R"({"name": "Picture", "components": [
            {"type": "RectTransform", "sizeDelta": [200, 100]},
            {"type": "UiImage", "sprite": ")" +
                                  sprite + R"(", "color": [0.5, 1, 1, 1]}]})";
        const std::string children =
            active ? image
                   : R"({"name": "Panel", "active": false, "components": [{"type": "RectTransform"}],
                                 "children": [)" +
                         image + "]}";
        world.scenes().AddBuiltin("Pictures", R"({"format": 1, "objects": [
            {"name": "Canvas", "components": [{"type": "Canvas"}], "children": [)" +
                                                  children + "]}]}");
        world.LoadSceneNow("Pictures");
        // The extra true lets the search reach a picture whose panel is inactive.
        GameObject* go = world.Find(active ? "Canvas/Picture" : "Canvas/Panel/Picture", true);
        EXPECT_NE(go, nullptr);
        return *go->GetComponent<UiImage>();
    }

    // Counts the lines that contain the text anywhere, so a key is found inside a longer message.
    int LogLinesNaming(const std::string& text) const {
        const auto& lines = world.logLines();
        return static_cast<int>(std::count_if(lines.begin(), lines.end(), [&](const std::string& line) {
            return line.find(text) != std::string::npos;
        }));
    }

    // Holds the files that the catalogue reads, so it has to outlive the loads of a test.
    testing_support::TempAssetFolder folder;
};

TEST_F(SpriteTest, ThePictureOfTheSceneDataArrivesOnALaterFrameAndIsDrawnTinted) {
    AddCatalogue();
    UiImage& image = OpenScene("Picture/Red");
    EXPECT_EQ(image.sprite.key, "Picture/Red");
    EXPECT_TRUE(image.loadingSprite());
    // Builds the draw list without running a frame, which shows the state while the load is still
    // pending.
    ui.BuildDrawList();
    EXPECT_TRUE(Quads(ui.drawList()).empty()) << "no plain rectangle while the picture loads";

    Frame();
    ASSERT_NE(image.image(), nullptr);
    EXPECT_FALSE(image.loadingSprite());
    EXPECT_EQ(image.image()->width, 2);
    EXPECT_EQ(image.image()->height, 1);
    // Reads the right-hand pixel, whose red is 200, to show that the PNG's content arrived and not
    // just its size.
    EXPECT_EQ(image.image()->Pixel(1, 0)[0], 200);
    const auto quads = Quads(ui.drawList());
    ASSERT_EQ(quads.size(), 1u);
    EXPECT_EQ(quads[0].image, image.image());
    // White in the other channels and 0.5 in red: the tint from the scene data is carried by the
    // quad beside the picture.
    EXPECT_FLOAT_EQ(quads[0].color.r, 0.5f);
    EXPECT_TRUE(world.logLines().empty());
}

TEST_F(SpriteTest, AnImageUnderAHiddenPanelLoadsWhenThePanelOpens) {
    AddCatalogue();
    UiImage& image = OpenScene("Picture/Red", false);
    Frame();
    // A frame has passed and nothing is pending: an inactive image does not begin its load.
    EXPECT_FALSE(image.loadingSprite());
    EXPECT_EQ(image.image(), nullptr);

    // Activating the panel starts the load at once, before any frame, so the next checks see it
    // pending and nothing drawn.
    world.Find("Canvas/Panel", true)->SetActive(true);
    EXPECT_TRUE(image.loadingSprite());
    ui.BuildDrawList();
    EXPECT_TRUE(Quads(ui.drawList()).empty());
    Frame();
    ASSERT_NE(image.image(), nullptr);
    ASSERT_EQ(Quads(ui.drawList()).size(), 1u);
    EXPECT_EQ(Quads(ui.drawList())[0].image, image.image());
}

TEST_F(SpriteTest, AFailedLoadKeepsThePlainColourAndLogsOnce) {
    AddCatalogue();
    // Both keys run in the same world, whose log keeps growing. The count therefore carries over:
    // one line after the first key, two after the second.
    std::size_t linesBefore = 0;
    for (const char* key : {"Picture/Unknown", "Picture/Broken"}) {
        SCOPED_TRACE(key);
        UiImage& image = OpenScene(key);
        // Several frames rather than one, so that a load retried or reported on each frame would
        // show up as extra log lines.
        for (int i = 0; i < 5; ++i) Frame();
        EXPECT_FALSE(image.loadingSprite());
        EXPECT_EQ(image.image(), nullptr);
        const auto quads = Quads(ui.drawList());
        ASSERT_EQ(quads.size(), 1u);
        // No picture, but still a quad in the tint colour: a failed load falls back to the plain
        // rectangle that a pending load holds back.
        EXPECT_EQ(quads[0].image, nullptr);
        EXPECT_FLOAT_EQ(quads[0].color.r, 0.5f);
        ASSERT_EQ(world.logLines().size(), linesBefore + 1);
        EXPECT_EQ(LogLinesNaming(key), 1);
        // The log line names the object as well as the key, so the faulty scene entry can be
        // found.
        EXPECT_NE(world.logLines().back().find("Canvas/Picture"), std::string::npos);
        linesBefore = world.logLines().size();
    }
}

TEST_F(SpriteTest, WithoutACatalogueTheImageIsAPlainColourAtOnceAndSaysNothing) {
    UiImage& image = OpenScene("Picture/Red");
    // With no catalogue there is nothing to wait for, so the image never counts as loading and its
    // rectangle is drawn.
    EXPECT_FALSE(image.loadingSprite());
    Frame();
    const auto quads = Quads(ui.drawList());
    ASSERT_EQ(quads.size(), 1u);
    EXPECT_EQ(quads[0].image, nullptr);
    EXPECT_TRUE(world.logLines().empty());
}

TEST_F(SpriteTest, APictureSetFromCodeWinsOverTheSpriteArrivingLater) {
    AddCatalogue();
    UiImage& image = OpenScene("Picture/Red");
    auto own = std::make_shared<Image>();
    own->width = own->height = 1;
    own->rgba = {0, 0, 255, 255};
    // Set while the sprite's load is still pending; the picture is drawn from the next build
    // without waiting for that load.
    image.SetImage(own);
    ui.BuildDrawList();
    ASSERT_EQ(Quads(ui.drawList()).size(), 1u);
    EXPECT_EQ(Quads(ui.drawList())[0].image, own);
    // Gives the pending sprite time to arrive; it must not replace the picture set by hand.
    for (int i = 0; i < 3; ++i) Frame();
    EXPECT_EQ(image.image(), own);
    EXPECT_EQ(Quads(ui.drawList())[0].image, own);
}

}  // namespace
}  // namespace ew::test
