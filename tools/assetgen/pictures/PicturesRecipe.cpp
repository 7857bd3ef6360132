/*
 * Reads pictures.json into a PicturesRecipe, checking names, ranges and choices on the way so that
 * drawing code can rely on them. Each object is first limited to its known keys, which makes a
 * misspelt field an error instead of a silent default. Poses are read before the default pose and
 * the character assignments, because both are checked against them. PoseFor depends on those
 * checks when it looks a pose up.
 */
#include "PicturesRecipe.h"

#include <algorithm>

#include "assetgen/RecipeFile.h"
#include "assetgen/characters/CharacterRig.h"

namespace ew::assetgen {

namespace {

// Without a color2 the second colour is derived from the first by Shade with -0.3, so the first
// has to be read before it.
Look ReadLook(const RecipeValue& v) {
    v.OnlyKeys({"name", "color", "color2"});
    Look look{v["name"].String(), v["color"].Color(), {}};
    look.color2 = v.Color("color2", Shade(look.color, -0.3f));
    return look;
}

// A count of 0 accepts any number of entries, as the buttons do; any other count must match
// exactly, since tiers and bonus windows are addressed by position.
std::vector<Look> ReadLooks(const RecipeValue& v, std::size_t count) {
    std::vector<Look> looks;
    for (const RecipeValue& item : v.Items()) looks.push_back(ReadLook(item));
    if (count && looks.size() != count) v.Fail("expected " + std::to_string(count) + " entries");
    return looks;
}

// Needs exactly three numbers, each from -180 to 180.
Vec3 ReadAngles(const RecipeValue& v) {
    const auto items = v.Items();
    if (items.size() != 3) v.Fail("expected [x, y, z] in degrees");
    return {items[0].Number(-180, 180), items[1].Number(-180, 180), items[2].Number(-180, 180)};
}

}  // namespace

// A character without an entry of its own gets the default pose. at() throws if the pose is
// missing, which cannot happen for a freshly loaded recipe because the loader has checked both
// kinds of name.
const CharacterPose& PicturesRecipe::PoseFor(const std::string& character) const {
    const auto named = poseOf.find(character);
    return poses.at(named == poseOf.end() ? defaultPose : named->second);
}

PicturesRecipe LoadPicturesRecipe(const std::filesystem::path& file) {
    const RecipeFile recipeFile(file);
    const RecipeValue root = recipeFile.root();
    root.OnlyKeys({"format", "font", "outline", "outlineWidth", "colors", "camera", "poses", "defaultPose",
                   "characterPoses", "tiers", "bonus", "bonusWindows", "modes", "modeBack", "buttons"});
    if (root["format"].Integer(1, 1) != 1) root["format"].Fail("unknown format");
    PicturesRecipe r;
    // The path is taken relative to the recipe's folder, not the working directory; an absolute
    // path in the file replaces the folder.
    r.font = file.parent_path() / root["font"].String();
    r.style.outline = root["outline"].Color();
    r.style.u = root["outlineWidth"].Number(1, 20);

    const RecipeValue colours = root["colors"];
    colours.OnlyKeys({"gold", "silver", "red", "blue"});
    r.gold = colours["gold"].Color();
    r.silver = colours["silver"].Color();
    r.red = colours["red"].Color();
    r.blue = colours["blue"].Color();

    const RecipeValue cam = root["camera"];
    cam.OnlyKeys({"portraitSize", "figureWidth", "figureHeight", "supersample", "turn", "outlineWidth"});
    r.camera.portraitSize = cam["portraitSize"].Integer(32, 1024);
    r.camera.figureWidth = cam["figureWidth"].Integer(32, 1024);
    r.camera.figureHeight = cam["figureHeight"].Integer(32, 2048);
    r.camera.supersample = cam["supersample"].Integer(1, 4);
    r.camera.turn = cam["turn"].Number(-90, 90);
    // Measured for a picture 256 pixels wide; CharacterRaster scales it for other widths. The
    // outline width read further up belongs to the drawn pieces instead.
    r.camera.outlineWidth = cam["outlineWidth"].Number(0, 8);

    const RecipeValue poses = root["poses"];
    const std::vector<std::string>& joints = RigJointNames();
    for (const auto& [name, value] : poses.json().items()) {
        const RecipeValue pose = poses[name];
        CharacterPose p;
        for (const auto& [joint, angles] : pose.json().items()) {
            // A misspelt joint is refused here, where the error can still point at its field. A
            // pose need not name every joint: those left out get no entry.
            if (std::find(joints.begin(), joints.end(), joint) == joints.end())
                pose[joint].Fail("not a rig joint");
            p.joints[joint] = ReadAngles(pose[joint]);
        }
        r.poses[name] = p;
    }
    r.defaultPose = root["defaultPose"].String();
    if (!r.poses.contains(r.defaultPose)) root["defaultPose"].Fail("no such pose");
    const RecipeValue of = root["characterPoses"];
    for (const auto& [name, value] : of.json().items()) {
        const std::string pose = of[name].String();
        if (!r.poses.contains(pose)) of[name].Fail("no such pose");
        r.poseOf[name] = pose;
    }

    r.tiers = ReadLooks(root["tiers"], 4);
    for (const RecipeValue& b : root["bonus"].Items()) {
        b.OnlyKeys({"name", "kind", "count", "look", "character"});
        BonusPicture p;
        p.name = b["name"].String();
        p.kind = b["kind"].Choice({"coins", "bag", "chest", "potions", "crate", "character"});
        // One coin or bottle unless the recipe says otherwise.
        p.count = b.Has("count") ? b["count"].Integer(1, 10) : 1;
        // The permitted looks depend on the kind, so `look` is required for chests, potions and
        // crates and stays empty for the rest. "silver" is accepted for a chest but fails for a
        // crate.
        if (p.kind == "chest") p.look = b["look"].Choice({"wood", "silver", "gold"});
        if (p.kind == "potions" || p.kind == "crate") p.look = b["look"].Choice({"red", "blue"});
        // Only the presence of a name is required here; whether such a character exists is checked
        // by PicturesPlan, which has the character recipes.
        if (p.kind == "character") p.character = b["character"].String();
        r.bonus.push_back(p);
    }
    r.bonusWindows = ReadLooks(root["bonusWindows"], 4);
    for (const RecipeValue& m : root["modes"].Items()) {
        m.OnlyKeys({"name", "symbol", "color", "color2"});
        ModeLook look{
            m["name"].String(), m["symbol"].Choice({"flame", "hanger", "versus"}), m["color"].Color(), {}};
        // The same fallback as in ReadLook; a mode is read separately because it also has a
        // symbol.
        look.color2 = m.Color("color2", Shade(look.color, -0.3f));
        r.modes.push_back(look);
    }
    r.modeBack = ReadLook(root["modeBack"]);
    r.buttons = ReadLooks(root["buttons"], 0);
    return r;
}

}  // namespace ew::assetgen
