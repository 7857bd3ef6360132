/*
 * Brings each listed stage to its first Play frame in a player of its own, captures that frame and
 * lays the pictures out as one PNG. A stage that cannot start or be captured is printed and left
 * out; the sheet is still written from the others, and the status becomes 1. An exception from a
 * player's constructor is not caught here and ends the command before anything is written.
 */
#include "StageSheet.h"

#include <cstdio>
#include <fstream>

#include "StageIndex.h"
#include "StagePlayer.h"
#include "app/Application.h"
#include "app/GameSetup.h"
#include "assetgen/pictures/ContactSheet.h"
#include "assetgen/pictures/PngEncoder.h"
#include "platform/render/Image.h"

namespace ew::stagetool {

namespace {

// A fifth of the portrait screen: ten stages a row make a sheet about 2,300 pixels wide.
constexpr int kThumbWidth = 216;
constexpr int kThumbHeight = 384;
constexpr int kColumns = 10;

// Scales the bytes to 0..1 and multiplies the colour by its alpha: a red of 255 at alpha 51
// becomes 0.2 red with alpha 0.2.
assetgen::Canvas ToCanvas(const Image& image) {
    assetgen::Canvas canvas(image.width, image.height);
    for (int y = 0; y < image.height; ++y)
        for (int x = 0; x < image.width; ++x) {
            const std::uint8_t* p = &image.rgba[(static_cast<std::size_t>(y) * image.width + x) * 4];
            const float a = static_cast<float>(p[3]) / 255.0f;
            canvas.Set(x, y, Vec4(p[0] / 255.0f * a, p[1] / 255.0f * a, p[2] / 255.0f * a, a));
        }
    return canvas;
}

}  // namespace

int SheetCommand(const std::filesystem::path& out) {
    std::vector<assetgen::SheetTile> tiles;
    int status = 0;
    for (const int n : StageFiles()) {
        PlayerOptions options;
        // Without this the pictures keep no pixels to capture. The screen is set to the
        // thumbnail's size, so nothing here has to shrink the capture.
        options.draws = true;
        options.screenWidth = kThumbWidth;
        options.screenHeight = kThumbHeight;
        const std::string name = n == kTutorial ? StageLabel(n) : StageLabel(n) + " " + LevelName(n);
        // A player plays one run, so each stage gets a new one; it goes at the end of the
        // iteration, before the next stage loads.
        StagePlayer stage(TemplateKey(n), options);
        std::string error;
        std::optional<Image> image;
        if (stage.startError())
            error = *stage.startError();
        else
            image = stage.app().Capture(&error);
        // Both failures, of the start and of the capture, leave the image empty and arrive here
        // with their text in error.
        if (!image) {
            std::printf("%s: error: %s\n", name.c_str(), error.c_str());
            status = 1;
            continue;
        }
        tiles.push_back({name, ToCanvas(*image)});
    }
    const assetgen::PictureFont font(GameFontFile(AssetsDir()));
    const assetgen::Canvas sheet = assetgen::ContactSheet(tiles, kColumns, font, "Classic stages");
    const std::vector<std::uint8_t> png = assetgen::EncodePng(sheet.width(), sheet.height(), sheet.Rgba8());
    std::ofstream file(out, std::ios::binary | std::ios::trunc);
    file.write(reinterpret_cast<const char*>(png.data()), static_cast<std::streamsize>(png.size()));
    if (!file) {
        std::printf("error: cannot write %s\n", out.string().c_str());
        return 1;
    }
    std::printf("%s: %zu stages\n", out.string().c_str(), tiles.size());
    return status;
}

}  // namespace ew::stagetool
