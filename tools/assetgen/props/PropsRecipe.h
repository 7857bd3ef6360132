#pragma once
// The recipe of the props part (assets/recipes/props.json): the shared colour palette of the stage
// objects, the colours of each enemy kind, the backdrop rooms, the floor materials and the skies.
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "assetgen/ModelBuilder.h"

namespace ew::assetgen {

// Named colours; a model takes the ones it uses into its own glTF palette.
class PropPalette {
public:
    void Set(const std::string& name, Vec4 color) { colors_[name] = color; }
    bool Has(const std::string& name) const { return colors_.count(name) != 0; }
    // This palette with the colours of `over` added or replacing its own.
    PropPalette With(const PropPalette& over) const {
        PropPalette merged = *this;
        for (const auto& [name, color] : over.colors_) merged.colors_[name] = color;
        return merged;
    }
    // Throws std::out_of_range naming the colour when the palette lacks it.
    Vec4 Get(const std::string& name) const;
    // The model's material of that colour (added on first use).
    int operator()(ModelBuilder& model, const std::string& name) const;
    // A see-through entry (alpha-blended), for glass, beams and flames.
    int Blended(ModelBuilder& model, const std::string& name, float alpha) const;

private:
    std::map<std::string, Vec4> colors_;
};

struct EnemyRecipe {
    std::string
        kind;  // "Slime", "Witch", ... (the class name without EnemyManager; "Basic" for the basic one)
    PropPalette colors;  // "main", "second", "accent", "skin", "eye" as the kind uses them
    float scale = 1;
};

struct RoomRecipe {
    std::string name;  // the room's object name; the rooms are indexed in the order of their names
    std::string wall, wainscot, trim, window;  // palette names
    std::vector<std::string> furniture;        // pieces along the back wall, left to right
    std::string pattern = "plain";  // on the wall above the wainscot: "plain", "stripes" or "blocks"
};

struct FloorRecipe {
    std::string name;
    std::string pattern;  // "planks", "tiles", "stone", "carpet", "grass"
    Vec4 base, line;      // main colour and the colour of joints, weave or blades
    float repeat = 4;     // texture repeats across the room's floor
};

struct SkyRecipe {
    std::string name;
    Vec4 sky, horizon, ground, sun;
    float exposure = 1;
    float rotation = 0;
};

struct PropsRecipe {
    PropPalette palette;
    std::vector<EnemyRecipe> enemies;
    std::vector<RoomRecipe> rooms;
    std::vector<FloorRecipe> floors;
    std::vector<SkyRecipe> skies;
};

PropsRecipe LoadPropsRecipe(const std::filesystem::path& file);

}  // namespace ew::assetgen
