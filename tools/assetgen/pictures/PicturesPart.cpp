/*
 * Turns the recipes into picture files, a catalogue and two contact sheets. PicturesPlan loads and
 * cross-checks the recipes and queues one drawing closure per picture, without drawing anything
 * yet. RunPicturesPart then draws and encodes the queue through ParallelFor, and afterwards writes
 * files and catalogue entries on the calling thread in queue order. That order is what gives
 * pictures under one label their index, so moving an add call or a loop renumbers them. The
 * closures refer to recipe data owned by the plan, which therefore has to outlive the drawing.
 */
#include "PicturesPart.h"

#include <algorithm>
#include <atomic>
#include <cctype>
#include <exception>
#include <map>
#include <mutex>
#include <optional>
#include <thread>

#include "CharacterPictures.h"
#include "ContactSheet.h"
#include "PictureFont.h"
#include "PictureKeys.h"
#include "PicturesRecipe.h"
#include "PngEncoder.h"
#include "SheetModels.h"
#include "UiPictures.h"
#include "assetgen/RecipeFile.h"

namespace ew::assetgen {

namespace {

namespace keys = picture_keys;

// A file name from a display name: its letters, digits and underscores, lower case.
std::string Slug(const std::string& name) {
    // Other characters are dropped, not replaced: "Red Cap-2" becomes "redcap2". Names that differ
    // only in case, spaces or punctuation therefore end up with the same file name.
    std::string slug;
    for (char c : name)
        if (std::isalnum(static_cast<unsigned char>(c)) || c == '_')
            slug += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return slug;
}

// The recipe's outline width is meant for a picture 256 pixels wide and is scaled to the real
// width, so lines keep their proportion. A width of 2.5 gives 5 at 512 pixels, with creases of 2;
// at 200 pixels it gives 1.95 and 0.78. Creases never go below 0.6.
RasterOptions CharacterRaster(const PicturesRecipe& r, int width, int height) {
    RasterOptions o;
    o.width = width;
    o.height = height;
    o.supersample = r.camera.supersample;
    o.outline = r.style.outline;
    o.outlineWidth = r.camera.outlineWidth * static_cast<float>(width) / 256.0f;
    o.creaseWidth = std::max(0.6f, o.outlineWidth * 0.4f);
    return o;
}

// Poses the model first, because the camera is framed from the posed character. The picture is
// square, hence the aspect of 1.
Canvas Portrait(const PicturesRecipe& r, const CharacterRecipe& c, int size) {
    const PosedCharacter posed = PoseCharacter(c, r.PoseFor(c.name));
    return Rasteriser(CharacterRaster(r, size, size))
        .Render(posed.triangles, PortraitCamera(posed, r.camera.turn, 1));
}

Canvas Figure(const PicturesRecipe& r, const CharacterRecipe& c) {
    const PosedCharacter posed = PoseCharacter(c, r.PoseFor(c.name));
    // Both sides are cast before dividing; in integers 256 / 512 would be 0 instead of 0.5.
    const float aspect = static_cast<float>(r.camera.figureWidth) / static_cast<float>(r.camera.figureHeight);
    return Rasteriser(CharacterRaster(r, r.camera.figureWidth, r.camera.figureHeight))
        .Render(posed.triangles, FigureCamera(posed, r.camera.turn, aspect));
}

// Runs fn(0) ... fn(count - 1) on a few threads; the first exception is thrown again here. Each
// call writes only its own results, so the outcome does not depend on the order the threads take.
void ParallelFor(std::size_t count, const std::function<void(std::size_t)>& fn) {
    // The shared counter hands each index to exactly one thread, and a thread that finishes early
    // simply takes the next one.
    std::atomic<std::size_t> next{0};
    std::exception_ptr failure;
    std::mutex failureMutex;
    auto work = [&] {
        for (std::size_t i = next++; i < count; i = next++) {
            // An exception leaving a jthread's function would end the program, so it is caught
            // here. The loop goes on afterwards: a failure does not stop the remaining indices
            // from being run.
            try {
                fn(i);
            } catch (...) {
                std::lock_guard lock(failureMutex);
                if (!failure) failure = std::current_exception();
            }
        }
    };
    {
        // The jthreads join when this block ends. `failure` is read without the lock after it,
        // which is only correct because no worker is running by then.
        std::vector<std::jthread> workers;
        // hardware_concurrency may return 0, which the clamp raises to 1. The calling thread works
        // too, so the loop starts at 1: with eight cores there are three workers plus the caller.
        const unsigned threads = std::clamp(std::thread::hardware_concurrency(), 1u, 4u);
        for (unsigned t = 1; t < threads; ++t) workers.emplace_back(work);
        work();
    }
    if (failure) std::rethrow_exception(failure);
}

}  // namespace

PicturesPlan::~PicturesPlan() = default;

PicturesPlan::PicturesPlan(const std::filesystem::path& recipes)
    : recipe_(std::make_shared<PicturesRecipe>(LoadPicturesRecipe(recipes / "pictures.json"))),
      characters_(
          std::make_shared<std::vector<CharacterRecipe>>(LoadCharacterRecipes(recipes / "characters.json"))) {
    // The font path comes from the recipe, so the recipe has to be loaded first.
    font_ = std::make_shared<PictureFont>(recipe_->font);
    // Closures hold `r` and `font` as shared pointers, which also keeps references to tiers, modes
    // and buttons valid. References to characters point into characters_, which no closure shares,
    // so jobs that draw a character must not be run after the plan is gone.
    const auto r = recipe_;
    const auto font = font_;
    auto add = [this](std::string key, std::string path, std::vector<std::string> labels,
                      std::function<Canvas()> draw) {
        jobs_.push_back({std::move(key), std::move(path), std::move(labels), std::move(draw)});
    };

    // The characters, portraits and full figures in number order.
    std::map<std::string, const CharacterRecipe*> byName;
    // Used for lookup by name only; the picture order follows the recipe's vector. The pointers
    // stay valid because that vector is const and never resized.
    for (const CharacterRecipe& c : *characters_) byName[c.name] = &c;
    // Loading pictures.json checks that the pose exists but knows no characters, so the
    // character's name is checked here.
    for (const auto& [name, pose] : r->poseOf)
        if (!byName.contains(name))
            throw RecipeError("pictures.json: characterPoses." + name + ": no such character");
    for (const CharacterRecipe& c : *characters_)
        add(keys::Portrait(c.name), "portraits/" + Slug(c.name) + ".png", {keys::kPortraitLabel},
            [r, &c] { return Portrait(*r, c, r->camera.portraitSize); });
    for (const CharacterRecipe& c : *characters_)
        add(keys::Stand(c.name), "stand/" + Slug(c.name) + ".png", {keys::kStandLabel},
            [r, &c] { return Figure(*r, c); });

    // Rarity strips, lock backgrounds and unlock-panel backgrounds by tier; the modes' one last.
    for (std::size_t t = 0; t < r->tiers.size(); ++t)
        add(keys::Rarity(r->tiers[t].name), "rarity/" + Slug(r->tiers[t].name) + ".png", {keys::kRarityLabel},
            [r, t] { return RarityStrip(*r, static_cast<int>(t), 2); });
    for (const Look& tier : r->tiers)
        add(keys::LockBack(tier.name), "lockback/" + Slug(tier.name) + ".png", {keys::kLockBackLabel},
            [r, &tier] { return LockBackground(*r, tier, 384, 640); });
    for (const Look& tier : r->tiers)
        add(keys::UnlockBack(tier.name), "unlockback/" + Slug(tier.name) + ".png", {keys::kUnlockBackLabel},
            [r, &tier] { return UnlockBackground(*r, tier, 512); });
    // Queued after the tier loop, so with four tiers this one has index 4 under its label.
    add(keys::UnlockBack(keys::kUnlockBackModes), "unlockback/mode.png", {keys::kUnlockBackLabel},
        [r] { return UnlockBackground(*r, r->modeBack, 512); });
    for (const ModeLook& mode : r->modes)
        add(keys::Mode(mode.name), "mode/" + Slug(mode.name) + ".png", {keys::kModeLabel},
            [r, font, &mode] { return ModePicture(*r, mode, *font, 384); });

    // The login bonus: cell pictures in index order, then the received windows by bonus type.
    for (const BonusPicture& b : r->bonus) {
        // Stays null for the other kinds, which the closure below takes as the sign to draw
        // without a portrait. An unknown character throws here, before any picture is drawn.
        const CharacterRecipe* who = nullptr;
        if (b.kind == "character") {
            const auto it = byName.find(b.character);
            if (it == byName.end())
                throw RecipeError("pictures.json: bonus " + b.name + ": no character '" + b.character + "'");
            who = it->second;
        }
        add(keys::Bonus(b.name), "bonus/" + Slug(b.name) + ".png", {keys::kBonusLabel}, [r, &b, who] {
            const int cell = 256;
            if (!who) return BonusCellPicture(*r, b, nullptr, cell);
            // Integer arithmetic from left to right: 256 * 84 = 21504, and / 100 gives 215 pixels.
            // The portrait is rendered afresh at that size.
            const Canvas portrait = Portrait(*r, *who, cell * 84 / 100);
            return BonusCellPicture(*r, b, &portrait, cell);
        });
    }
    for (const Look& w : r->bonusWindows)
        add(keys::BonusWindow(w.name), "bonuswindow/" + Slug(w.name) + ".png", {keys::kBonusWindowLabel},
            [r, &w] { return BonusWindowBackground(*r, w, 640, 448); });

    // Icons, buttons, frames and the application icon (also unlisted at 256 x 256 for a window).
    add(keys::Icon("Coin"), "icon/coin.png", {keys::kIconLabel}, [r] { return CoinIcon(*r, 128); });
    add(keys::Icon("RedPortion"), "icon/red_portion.png", {keys::kIconLabel},
        [r] { return PotionIcon(*r, r->red, 128); });
    add(keys::Icon("BluePortion"), "icon/blue_portion.png", {keys::kIconLabel},
        [r] { return PotionIcon(*r, r->blue, 128); });
    for (const Look& b : r->buttons)
        add(keys::Ui("Button" + b.name), "ui/button_" + Slug(b.name) + ".png", {keys::kUiLabel},
            [r, &b] { return ButtonPicture(*r, b, 384, 128); });
    // These colours are locals of the constructor, so the closures capture them by value; a
    // reference would dangle by the time a job is drawn.
    const Vec4 cream{1, 0.97f, 0.9f, 1}, wood{0.85f, 0.55f, 0.3f, 1}, plum{0.55f, 0.35f, 0.6f, 1};
    const Vec4 white{1, 1, 1, 1}, sky{0.45f, 0.7f, 0.95f, 1};
    add(keys::Ui("Panel"), "ui/panel.png", {keys::kUiLabel},
        [r, cream, wood] { return PanelFrame(*r, cream, wood, 512, 512, 48); });
    add(keys::Ui("Dialog"), "ui/dialog.png", {keys::kUiLabel},
        [r, cream, plum] { return PanelFrame(*r, cream, plum, 640, 448, 56); });
    add(keys::Ui("Cell"), "ui/cell.png", {keys::kUiLabel},
        [r, white, sky] { return PanelFrame(*r, white, sky, 200, 240, 28); });
    add(keys::kAppIconKey, "icon/app.png", {}, [r] { return AppIcon(*r, 512); });
    add("", "appicon.png", {}, [r] { return AppIcon(*r, 256); });
}

// Works in three stages: draw and encode everything, write the pictures in order, then make the
// sheets. `r`, `font` and `jobs` are references into `plan`, which stays alive until the end.
void RunPicturesPart(const PartContext& context) {
    const PicturesPlan plan(context.recipes);
    const PicturesRecipe& r = plan.recipe();
    const PictureFont& font = plan.font();
    // The jobs are independent, so they are drawn on a few threads; the files are written in order.
    const std::vector<PictureJob>& jobs = plan.jobs();
    struct Done {
        std::vector<std::uint8_t> png;
        std::optional<Canvas> figure;  // kept for the sheet
    };
    // Sized in advance so that each thread fills its own element; no lock is needed as long as the
    // vector does not grow during the drawing.
    std::vector<Done> done(jobs.size());
    ParallelFor(jobs.size(), [&](std::size_t i) {
        Canvas picture = jobs[i].draw();
        done[i].png = EncodePng(picture.width(), picture.height(), picture.Rgba8());
        // Only the full figures are kept as canvases, recognised by having the stand label and no
        // other. The move comes last, since the encoding above still needs the pixels.
        if (jobs[i].labels == std::vector<std::string>{keys::kStandLabel})
            done[i].figure = std::move(picture);
    });

    CatalogueWriter catalogue;
    std::vector<SheetTile> figures;
    for (std::size_t i = 0; i < jobs.size(); ++i) {
        context.out.Write(jobs[i].path, done[i].png);
        if (!jobs[i].key.empty()) catalogue.Add(jobs[i].key, jobs[i].path, "image", jobs[i].labels);
        // The caption is the figure's number and the last part of its key: the first one, with key
        // "Picture/Stand/Ann", reads "0 Ann". Jobs are visited in order, so these numbers match
        // the index under the stand label.
        if (done[i].figure)
            figures.push_back(
                {std::to_string(figures.size()) + " " + jobs[i].key.substr(jobs[i].key.rfind('/') + 1),
                 std::move(*done[i].figure)});
    }

    // Review sheets, beside the catalogue and not in it.
    auto sheet = [&context](const std::string& path, const Canvas& c) {
        context.out.Write(path, EncodePng(c.width(), c.height(), c.Rgba8()));
    };
    sheet("sheets/characters.png", ContactSheet(figures, 9, font, "Characters"));
    // At 200 pixels the outline shrinks to 200 / 256 of the recipe's width; the recipe's
    // supersampling is replaced by 2.
    RasterOptions modelRaster = CharacterRaster(r, 200, 200);
    modelRaster.supersample = 2;
    const std::vector<SheetModel> sheetModels = SheetModels(context.recipes);
    // One-pixel canvases hold the places until each thread assigns the tile of its own index,
    // which keeps the sheet in model order.
    std::vector<SheetTile> models(sheetModels.size(), SheetTile{"", Canvas(1, 1)});
    ParallelFor(sheetModels.size(), [&](std::size_t i) {
        models[i] = {sheetModels[i].name, RenderModelPicture(sheetModels[i].triangles, modelRaster)};
    });
    sheet("sheets/models.png", ContactSheet(models, 8, font, "Enemies and stage objects"));
    // Written last, so an exception in an earlier step means this run writes no catalogue.
    catalogue.Write(context.out);
}

}  // namespace ew::assetgen
