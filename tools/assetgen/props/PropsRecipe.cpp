/*
 * Reads props.json into plain structs and turns palette names into materials of a model.
 * LoadPropsRecipe reads the shared palette first, because the rooms name colours from it and are
 * checked against it. Enemies carry palettes of their own, while floors and skies hold their
 * colours directly. Later, while models are built, each colour lookup goes through Get, so a
 * missing name throws there.
 */
#include "PropsRecipe.h"

#include <stdexcept>

#include "assetgen/RecipeFile.h"

namespace ew::assetgen {

Vec4 PropPalette::Get(const std::string& name) const {
    const auto it = colors_.find(name);
    if (it == colors_.end()) throw std::out_of_range("no colour '" + name + "' in the props palette");
    return it->second;
}

int PropPalette::operator()(ModelBuilder& model, const std::string& name) const {
    return model.Material(name, Get(name));
}

int PropPalette::Blended(ModelBuilder& model, const std::string& name, float alpha) const {
    Vec4 c = Get(name);
    c.a = alpha;
    // The suffix gives the see-through material a name of its own, so one model can hold "ice" and
    // "ice Glass" side by side.
    return model.Material(name + " Glass", c, true);
}

namespace {

PropPalette ReadPalette(const RecipeValue& v) {
    PropPalette palette;
    // The loop takes only the names from the raw JSON; the colour itself is read through
    // RecipeValue.
    for (const auto& [name, value] : v.json().items()) palette.Set(name, v[name].Color());
    return palette;
}

std::vector<std::string> Strings(const RecipeValue& v) {
    std::vector<std::string> list;
    for (const RecipeValue& item : v.Items()) list.push_back(item.String());
    return list;
}

}  // namespace

PropsRecipe LoadPropsRecipe(const std::filesystem::path& file) {
    const RecipeFile doc(file);
    const RecipeValue root = doc.root();
    root.OnlyKeys({"palette", "enemies", "rooms", "floors", "skies"});
    PropsRecipe recipe;
    recipe.palette = ReadPalette(root["palette"]);
    for (const RecipeValue& e : root["enemies"].Items()) {
        e.OnlyKeys({"kind", "colors", "scale"});
        recipe.enemies.push_back(
            {e["kind"].String(), ReadPalette(e["colors"]), e.Number("scale", 1, 0.2f, 5)});
    }
    for (const RecipeValue& r : root["rooms"].Items()) {
        r.OnlyKeys({"name", "wall", "wainscot", "trim", "window", "furniture", "pattern"});
        // The values fill RoomRecipe by position, so their order must follow its fields. "plain"
        // stands unless the recipe gives a pattern.
        RoomRecipe room{r["name"].String(),
                        r["wall"].String(),
                        r["wainscot"].String(),
                        r["trim"].String(),
                        r["window"].String(),
                        Strings(r["furniture"]),
                        "plain"};
        if (r.Has("pattern")) room.pattern = r["pattern"].Choice({"plain", "stripes", "blocks"});
        // Checking the four names here reports a wrong one against its room at load time, before
        // any model is built.
        for (const std::string* c : {&room.wall, &room.wainscot, &room.trim, &room.window})
            if (!recipe.palette.Has(*c)) r.Fail("no colour '" + *c + "' in the palette");
        recipe.rooms.push_back(std::move(room));
    }
    for (const RecipeValue& f : root["floors"].Items()) {
        f.OnlyKeys({"name", "pattern", "base", "line", "repeat"});
        recipe.floors.push_back({f["name"].String(),
                                 f["pattern"].Choice({"planks", "tiles", "stone", "carpet", "grass"}),
                                 f["base"].Color(), f["line"].Color(), f.Number("repeat", 4, 0.5f, 64)});
    }
    for (const RecipeValue& s : root["skies"].Items()) {
        s.OnlyKeys({"name", "sky", "horizon", "ground", "sun", "exposure", "rotation"});
        recipe.skies.push_back({s["name"].String(), s["sky"].Color(), s["horizon"].Color(),
                                s["ground"].Color(), s["sun"].Color(), s.Number("exposure", 1, 0.1f, 4),
                                s.Number("rotation", 0, 0, 360)});
    }
    return recipe;
}

}  // namespace ew::assetgen
