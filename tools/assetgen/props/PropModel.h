#pragma once
// One generated model of the props part: its catalogue key, its file and the model, whose first node
// (the root) is named after the object. Named child nodes are the handles behaviour needs: the
// birdcage's "Door", the lift's "Shaft" and "Platform", the cannon's "Barrel/Muzzle", ...
#include <string>
#include <vector>

#include "PropsRecipe.h"
#include "assetgen/ModelBuilder.h"

namespace ew::assetgen {

struct PropModel {
    PropModel(std::string key, const std::string& rootName);

    // A named node under `parent` (the root unless given) with its own mesh, if not empty.
    int Node(const std::string& name, const MeshBuilder& mesh, int parent = -1, Vec3 at = {0, 0, 0},
             Quat rotation = {1, 0, 0, 0}, Vec3 scale = {1, 1, 1});
    // The root's own mesh.
    void RootMesh(const MeshBuilder& mesh);

    std::string key;   // "Stage/Birdcage"
    std::string file;  // "stage/Birdcage.glb": the key with a lower-case first folder
    ModelBuilder model;
    int root = 0;
};

// The stage objects of the props part (Burnable blocks, Explosives, Ropes and moving parts, Lasers
// and switches), each with the palette's colours.
void AddStageBlocks(const PropPalette& palette, std::vector<PropModel>& out);
void AddStageTraps(const PropPalette& palette, std::vector<PropModel>& out);
void AddStageSwitches(const PropPalette& palette, std::vector<PropModel>& out);
// The weapons, projectiles and effects of the enemies and the explosions.
void AddWeaponsAndEffects(const PropPalette& palette, std::vector<PropModel>& out);

}  // namespace ew::assetgen
