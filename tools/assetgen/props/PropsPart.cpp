/*
 * Loads props.json, builds the models, enemies, rooms, floors and skies from it, and writes them
 * to the output folder. RunPropsPart does this once from top to bottom: the catalogue gathers
 * entries as the files are written and is itself written last. An enemy listed twice or left out
 * ends the run with an exception, when earlier files are already on disk but the catalogue is not.
 * Rooms, floors and skies are numbered by their place in the recipe, so reordering those lists
 * changes their file names.
 */
#include "PropsPart.h"

#include <set>
#include <stdexcept>

#include "BackdropRooms.h"
#include "EnemyKinds.h"
#include "PropModel.h"
#include "SurfaceMaterials.h"
#include "assetgen/GltfWriter.h"

namespace ew::assetgen {

namespace {

std::string LabelOf(const std::string& key) {
    // Searching backwards from position 0 can match only at the very front, so this is a prefix
    // test. Keys with neither prefix, such as those under Effect/, fall through to the last label.
    if (key.rfind("Stage/", 0) == 0) return "StageObject";
    if (key.rfind("Weapon/", 0) == 0) return "EnemyWeapon";
    return "Effect";
}

}  // namespace

std::string FloorKey(int index, const std::string& name) {
    return "Floor/" + std::to_string(index) + "_" + name;
}

std::string SkyKey(int index, const std::string& name) {
    return "Sky/" + std::to_string(index) + "_" + name;
}

void RunPropsPart(const PartContext& context) {
    const PropsRecipe recipe = LoadPropsRecipe(context.recipes / "props.json");
    const OutputFolder& out = context.out;
    CatalogueWriter catalogue;

    std::vector<PropModel> models;
    AddStageBlocks(recipe.palette, models);
    AddStageTraps(recipe.palette, models);
    AddStageSwitches(recipe.palette, models);
    AddWeaponsAndEffects(recipe.palette, models);
    for (const PropModel& m : models) {
        out.Write(m.file, WriteGlb(m.model));
        catalogue.Add(m.key, m.file, "gltf", {LabelOf(m.key)});
    }

    std::set<std::string> kinds;
    for (const EnemyRecipe& e : recipe.enemies) {
        // insert gives false for a kind already in the set. The output folder depends on the kind
        // alone, so a second entry would write over the files of the first.
        if (!kinds.insert(e.kind).second)
            throw std::runtime_error("props.json: enemy '" + e.kind + "' twice");
        const EnemyAssets a = BuildEnemy(e, recipe.palette);
        const EnemyKeys keys(e.kind);
        const std::string folder = "enemy/" + e.kind + "/";
        for (const EnemyJointModel& part : a.parts) {
            out.Write(folder + part.joint + ".glb", WriteGlb(part.model));
            catalogue.Add(keys.Part(part.joint), folder + part.joint + ".glb", "gltf");
        }
        out.Write(folder + "clips.glb", WriteGlb(a.clips));
        catalogue.Add(keys.clips, folder + "clips.glb", "anim-gltf");
        out.WriteJson(folder + "controller.animator.json", a.controller);
        catalogue.Add(keys.controller, folder + "controller.animator.json", "animator");
        out.WriteJson(folder + "enemy.json", a.prefab);
        catalogue.Add(keys.prefab, folder + "enemy.json", "prefab", {"Enemy"});
        if (!a.ragdoll.is_null()) {
            out.WriteJson(folder + "ragdoll.json", a.ragdoll);
            catalogue.Add(keys.ragdoll, folder + "ragdoll.json", "prefab", {"EnemyRagdoll"});
        }
    }
    // BuildEnemy rejects a kind that EnemyKinds() lacks, and this loop rejects one that the recipe
    // lacks, so past this point both name the same kinds.
    for (const EnemyKind& k : EnemyKinds())
        if (!kinds.count(k.kind))
            throw std::runtime_error("props.json: no colours for enemy '" + k.kind + "'");

    for (std::size_t i = 0; i < recipe.rooms.size(); ++i) {
        RoomAssets room = BuildRoom(recipe.rooms[i], static_cast<int>(i), recipe.palette);
        const std::string folder = "rooms/" + std::to_string(i) + "_" + recipe.rooms[i].name + "/";
        out.Write(folder + "room.glb", WriteGlb(room.model));
        catalogue.Add(room.modelKey, folder + "room.glb", "gltf");
        out.WriteJson(folder + "room.json", room.prefab);
        catalogue.Add(room.prefabKey, folder + "room.json", "prefab", {"StageBase"});
    }

    for (std::size_t i = 0; i < recipe.floors.size(); ++i) {
        const FloorRecipe& f = recipe.floors[i];
        const std::string stem = "materials/floor" + std::to_string(i) + "_" + f.name;
        out.Write(stem + ".png", EncodePng(FloorTexture(f)));
        // The material names its texture without the folder, as both files lie side by side:
        // "materials/floor0_Oak" gives "floor0_Oak.png".
        const std::string file = stem.substr(stem.find('/') + 1) + ".png";
        out.WriteJson(stem + ".material.json", FloorMaterial(f, file));
        catalogue.Add(FloorKey(static_cast<int>(i), f.name), stem + ".material.json", "material", {"Floor"});
    }
    for (std::size_t i = 0; i < recipe.skies.size(); ++i) {
        const SkyRecipe& s = recipe.skies[i];
        const std::string file = "materials/sky" + std::to_string(i) + "_" + s.name + ".material.json";
        out.WriteJson(file, SkyMaterial(s));
        catalogue.Add(SkyKey(static_cast<int>(i), s.name), file, "material", {"Sky"});
    }
    out.Write("materials/beam.png", EncodePng(BeamTexture()));
    out.WriteJson("materials/beam.material.json", BeamMaterial("beam.png"));
    catalogue.Add("Material/LaserBeam", "materials/beam.material.json", "material");
    catalogue.Write(out);
}

}  // namespace ew::assetgen
