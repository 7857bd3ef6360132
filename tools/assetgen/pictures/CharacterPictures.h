#pragma once
// The characters as pictures: a character's part meshes put together on its rig in a pose (joint
// turns in degrees), and the cameras that frame its head and shoulders (portrait) or its whole
// figure. The character meshes are the characters part's own, so a picture always matches the model.
#include <map>
#include <string>
#include <vector>

#include "Rasteriser.h"
#include "assetgen/characters/CharacterRecipe.h"

namespace ew::assetgen {

struct CharacterPose {
    std::map<std::string, Vec3> joints;  // Euler degrees by joint name; joints not named stay at rest
};

struct PosedCharacter {
    std::vector<RasterTriangle> triangles;
    Vec3 min{0}, max{0};  // bounds of every triangle
    Vec3 headCentre{0};   // the centre of the head sphere
    float headTop = 0;    // the highest point of the head with its hair and headwear
    float shoulders = 0;  // the height of the shoulder joints
};

// Throws std::invalid_argument for a joint name the rig does not have.
PosedCharacter PoseCharacter(const CharacterRecipe& recipe, const CharacterPose& pose);

// Cameras looking at the character's front, turned by `turnDegrees` about the vertical (positive:
// towards the character's left), for a picture of that width-to-height ratio.
RasterCamera PortraitCamera(const PosedCharacter& character, float turnDegrees, float aspect);
RasterCamera FigureCamera(const PosedCharacter& character, float turnDegrees, float aspect);

}  // namespace ew::assetgen
