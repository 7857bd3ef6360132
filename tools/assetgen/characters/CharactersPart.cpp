/*
 * Generates the files for all recipe characters in one pass. The clip set and its controller are
 * built once, before the loop, because they do not depend on a recipe. Then each recipe yields a
 * slug for its folder, and a rig, palette, part meshes and catalogue keys, from which the part
 * models and two prefabs are written. Each file is entered in the catalogue right after it is
 * written, and the catalogue itself goes out last, so an exception midway leaves no catalogue from
 * this run.
 */
#include "CharactersPart.h"

#include <cctype>
#include <set>
#include <stdexcept>

#include "CharacterPrefabs.h"
#include "WalkerClips.h"
#include "WalkerController.h"
#include "assetgen/GltfWriter.h"

namespace ew::assetgen {

namespace {

using Json = nlohmann::ordered_json;

// Indexed by recipe.tier, so a tier must be 0 to 3: tier 2 gives "unique".
const char* const kTierNames[] = {"common", "rare", "unique", "legendary"};

// A file name from a display name: its letters and digits, lower case ("Dr.Good" is "drgood").
std::string Slug(const std::string& name) {
    // Stays empty for a name without letters or digits; the caller must refuse that.
    std::string slug;
    for (char c : name)
        if (std::isalnum(static_cast<unsigned char>(c)))
            slug += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return slug;
}

}  // namespace

void RunCharactersPart(const PartContext& context) {
    const std::vector<CharacterRecipe> recipes = LoadCharacterRecipes(context.recipes / "characters.json");
    const OutputFolder& out = context.out;
    CatalogueWriter catalogue;

    out.Write("anim/walker_clips.glb", WriteGlb(BuildWalkerClips()));
    catalogue.Add(kClipsKey, "anim/walker_clips.glb", "anim-gltf");
    out.WriteJson("anim/walker.animator.json", BuildWalkerController());
    catalogue.Add(kControllerKey, "anim/walker.animator.json", "animator");

    Json table = Json::array();
    std::set<std::string> slugs;
    for (const CharacterRecipe& recipe : recipes) {
        const std::string slug = Slug(recipe.name);
        // insert().second is false for a slug already taken. "Dr.Good" and "Dr Good" both give
        // "drgood", and the second would overwrite the first one's files.
        if (slug.empty() || !slugs.insert(slug).second)
            throw std::runtime_error("character '" + recipe.name + "' needs a file name of its own");
        const CharacterRig rig(recipe);
        const CharacterPalette palette(recipe);
        const PartMeshes parts = BuildCharacterParts(recipe, rig);
        const CharacterKeys keys(recipe.name);
        for (const std::string& joint : RigJointNames()) {
            // The root joint only carries the others and has no model; every other joint must have
            // a mesh that is not empty.
            if (joint == CharacterRig::kRig) continue;
            const auto it = parts.byJoint.find(joint);
            if (it == parts.byJoint.end() || it->second.empty())
                throw std::runtime_error("character '" + recipe.name + "' has no mesh for " + joint);
            const std::string path = "characters/" + slug + "/" + joint + ".glb";
            out.Write(path, WriteGlb(PartModel(joint, it->second, palette)));
            catalogue.Add(keys.Part(joint), path, "gltf");
        }
        const std::string walker = "characters/" + slug + "/walker.json";
        out.WriteJson(walker, BuildWalkerPrefab(recipe, rig, keys));
        catalogue.Add(keys.walker, walker, "prefab", {"Character"});
        const std::string ragdoll = "characters/" + slug + "/ragdoll.json";
        out.WriteJson(ragdoll, BuildRagdollPrefab(recipe, rig, keys));
        catalogue.Add(keys.ragdoll, ragdoll, "prefab", {"CharacterRagdoll"});
        table.push_back({{"no", recipe.number},
                         {"name", recipe.name},
                         {"tier", recipe.tier},
                         {"tierName", kTierNames[recipe.tier]},
                         {"voiceType", recipe.voiceType},
                         {"walker", keys.walker},
                         {"ragdoll", keys.ragdoll}});
    }
    out.WriteJson("characters.json", {{"format", 1}, {"characters", table}});
    catalogue.Add("Character/Table", "characters.json", "json");
    // Must stay after the last Add, or the files added later would be absent from the catalogue.
    catalogue.Write(out);
}

}  // namespace ew::assetgen
