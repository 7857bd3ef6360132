#pragma once
// The "pictures" part: from assets/recipes/pictures.json and the characters' recipes, every picture
// the screens show (kind "image", PNG): 36 portraits and 36 full figures rendered from the character
// models, the rarity strips, lock and unlock-panel backgrounds, mode pictures, the 23 login-bonus
// pictures and the 4 received-window backgrounds, coin and potion icons, buttons, panel frames and
// the application icon (also as appicon.png, 256 x 256, for a window). Two review sheets,
// sheets/characters.png and sheets/models.png, lie beside the catalogue without being listed in it.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "Canvas.h"
#include "assetgen/Part.h"

namespace ew::assetgen {

struct PicturesRecipe;
class PictureFont;
struct CharacterRecipe;

// One picture of the part: where it goes, how it is listed and how it is drawn. Jobs are
// independent of each other, so any one can be drawn again on its own and gives the same pixels.
struct PictureJob {
    std::string key;  // empty: written but not listed in the catalogue
    std::string path;
    std::vector<std::string> labels;
    std::function<Canvas()> draw;
};

// Every picture of the part, in catalogue order, from the recipes in that folder (the sheets are
// not jobs: they are made from the figures once these are drawn).
class PicturesPlan {
public:
    explicit PicturesPlan(const std::filesystem::path& recipes);
    ~PicturesPlan();
    const std::vector<PictureJob>& jobs() const { return jobs_; }
    const PicturesRecipe& recipe() const { return *recipe_; }
    const PictureFont& font() const { return *font_; }

private:
    std::shared_ptr<const PicturesRecipe> recipe_;
    std::shared_ptr<const PictureFont> font_;
    std::shared_ptr<const std::vector<CharacterRecipe>> characters_;
    std::vector<PictureJob> jobs_;
};

void RunPicturesPart(const PartContext& context);

}  // namespace ew::assetgen
