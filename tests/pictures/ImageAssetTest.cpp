// The asset kind "image": PNG bytes become an RGBA Image with the pixels they hold (or its size with
// the file kept to decode when drawn, or only its size, for runs that never draw), through the real
// AssetCatalogue, and bytes that are no PNG fail the request with the key in the message.
#include <gtest/gtest.h>

#include "assetgen/pictures/PngEncoder.h"
#include "assets/TempAssetFolder.h"
#include "platform/assets/AssetCatalogue.h"
#include "platform/core/World.h"
#include "platform/render/ImageAsset.h"

namespace ew::test {
namespace {

// A 3 x 2 picture whose every pixel differs, alpha included.
std::vector<std::uint8_t> Pixels() {
    std::vector<std::uint8_t> p;
    // Channel steps reach 30 at most and pixels are 40 apart, so all 24 bytes differ and a swapped
    // channel, row or column shows up. The first pixel is 5, 15, 25, 35 and the last ends at 235,
    // which still fits a byte.
    for (int i = 0; i < 6; ++i)
        for (int c = 0; c < 4; ++c) p.push_back(static_cast<std::uint8_t>(i * 40 + c * 10 + 5));
    return p;
}

TEST(ImageAssetTest, DecodesWhatWasEncodedPixelForPixel) {
    const auto png = assetgen::EncodePng(3, 2, Pixels());
    const Image image = DecodePngImage(png, "tiny.png");
    EXPECT_EQ(image.width, 3);
    EXPECT_EQ(image.height, 2);
    EXPECT_EQ(image.rgba, Pixels());
}

TEST(ImageAssetTest, ReadsTheSizeAloneFromTheHeader) {
    const Image image = ReadPngImageSize(assetgen::EncodePng(3, 2, Pixels()), "tiny.png");
    EXPECT_EQ(image.width, 3);
    EXPECT_EQ(image.height, 2);
    EXPECT_TRUE(image.rgba.empty());
}

TEST(ImageAssetTest, RefusesBytesThatAreNoPng) {
    for (const auto read : {&DecodePngImage, &ReadPngImageSize}) {
        // The last input is the complete eight-byte PNG signature with nothing after it, so a
        // reader that checks the signature alone does not pass.
        for (const std::string& bytes :
             {std::string(), std::string("not a picture"), std::string("\x89PNG\r\n\x1a\n", 8)}) {
            try {
                read(AssetBytes(bytes.begin(), bytes.end()), "Picture/Broken");
                ADD_FAILURE() << "accepted " << bytes.size() << " bytes";
            } catch (const std::runtime_error& e) {
                EXPECT_NE(std::string(e.what()).find("Picture/Broken"), std::string::npos) << e.what();
            }
        }
    }
}

TEST(ImageAssetTest, AKeptFileDecodesWhenAskedAndOneBrokenPastItsHeaderFailsThen) {
    const auto png = assetgen::EncodePng(3, 2, Pixels());
    const Image kept = ReadEncodedPngImage(png, "Picture/Tiny");
    EXPECT_EQ(kept.width, 3);
    EXPECT_EQ(kept.height, 2);
    EXPECT_TRUE(kept.rgba.empty());
    EXPECT_EQ(DecodeEncodedPixels(kept), Pixels());

    // Cut inside the compressed pixels: the header still reads.
    const Image cut = ReadEncodedPngImage(AssetBytes(png.begin(), png.begin() + 45), "Picture/Cut");
    // The signature takes 8 bytes and the header chunk 25 (length 4, type 4, data 13, checksum 4),
    // so the size is complete by byte 33. The cut at 45 leaves that intact and loses the rest of
    // the pixels.
    EXPECT_EQ(cut.width, 3);
    try {
        // Only the image is passed here, so the key expected in the message must have been kept in
        // it by ReadEncodedPngImage.
        DecodeEncodedPixels(cut);
        ADD_FAILURE() << "decoded a cut file";
    } catch (const std::runtime_error& e) {
        EXPECT_NE(std::string(e.what()).find("Picture/Cut"), std::string::npos) << e.what();
    }
}

class ImageAssetKindTest : public ::testing::TestWithParam<ImageContent> {};

TEST_P(ImageAssetKindTest, LoadsThroughTheCatalogueAndFailsForABrokenFile) {
    testing_support::TempAssetFolder folder;
    const auto png = assetgen::EncodePng(3, 2, Pixels());
    folder.Write("good.png", std::string(png.begin(), png.end()));
    folder.Write("bad.png", "plain text");
    const std::string manifest = folder.Write("catalogue.json", R"({"format": 1, "assets": [
        {"key": "Picture/Good", "path": "good.png", "kind": "image", "labels": ["Pictures"]},
        {"key": "Picture/Bad", "path": "bad.png", "kind": "image"}]})");
    ComponentRegistry registry;
    World world(registry);
    auto& catalogue = world.AddSystem<AssetCatalogue>(world);
    RegisterImageAssetKind(catalogue.kinds(), GetParam());
    catalogue.AddManifest(manifest);

    auto good = catalogue.LoadAsset<Image>("Picture/Good");
    auto bad = catalogue.LoadAsset<Image>("Picture/Bad");
    auto labelled = catalogue.LoadAssetsByLabel<Image>("Pictures");
    // Requests complete while the world runs frames. The limit of five turns a request that never
    // finishes into a failed check below instead of an endless loop.
    for (int i = 0; i < 5 && !(good.IsDone() && bad.IsDone() && labelled.IsDone()); ++i)
        world.Frame(1.0f / 60);
    ASSERT_TRUE(good.Succeeded()) << good.error();
    EXPECT_EQ(good.result()->width, 3);
    EXPECT_EQ(good.result()->height, 2);
    // The three modes differ in what they keep: Pixels fills rgba, Encoded fills only encoded, and
    // SizeOnly leaves both empty while width and height are still set.
    EXPECT_EQ(good.result()->rgba,
              GetParam() == ImageContent::Pixels ? Pixels() : std::vector<std::uint8_t>{});
    EXPECT_EQ(good.result()->encoded != nullptr, GetParam() == ImageContent::Encoded);
    if (good.result()->encoded) {
        EXPECT_EQ(DecodeEncodedPixels(*good.result()), Pixels());
    }
    ASSERT_TRUE(labelled.Succeeded()) << labelled.error();
    ASSERT_EQ(labelled.result().size(), 1u);
    // Being done is checked apart from success, so that a request still waiting is not taken for a
    // failed one. The broken file must fail in every mode, because even SizeOnly has to read a
    // header that plain text lacks.
    EXPECT_TRUE(bad.IsDone());
    EXPECT_FALSE(bad.Succeeded());
    EXPECT_NE(bad.error().find("Picture/Bad"), std::string::npos) << bad.error();
}

INSTANTIATE_TEST_SUITE_P(Contents, ImageAssetKindTest,
                         ::testing::Values(ImageContent::Pixels, ImageContent::Encoded,
                                           ImageContent::SizeOnly));

}  // namespace
}  // namespace ew::test
