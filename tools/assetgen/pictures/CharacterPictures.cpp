#include "CharacterPictures.h"

#include <algorithm>
#include <cmath>
#include <glm/gtc/matrix_transform.hpp>
#include <stdexcept>

#include "assetgen/characters/CharacterPalette.h"
#include "assetgen/characters/CharacterParts.h"
#include "assetgen/characters/CharacterRig.h"

namespace ew::assetgen {

namespace {

constexpr float kDistance = 20;  // far enough that nothing lies behind the eye

Vec3 ViewDirection(float turnDegrees) {
    const float a = glm::radians(turnDegrees);
    return {std::sin(a), 0, std::cos(a)};  // from the character towards the eye
}

// The camera that shows the given box of view-plane extents (right and up, about `centre`).
RasterCamera Framed(Vec3 centre, float turnDegrees, float halfWidth, float halfHeight, float aspect) {
    RasterCamera camera;
    camera.target = centre;
    camera.eye = centre + ViewDirection(turnDegrees) * kDistance;
    camera.halfHeight = std::max(halfHeight, halfWidth / aspect);
    return camera;
}

}  // namespace

PosedCharacter PoseCharacter(const CharacterRecipe& recipe, const CharacterPose& pose) {
    const CharacterRig rig(recipe);
    const CharacterPalette palette(recipe);
    PartMeshes parts = BuildCharacterParts(recipe, rig);
    for (const auto& [joint, angles] : pose.joints)
        if (rig.Find(joint) < 0) throw std::invalid_argument("pose: no joint '" + joint + "'");
    const std::vector<Vec4> colours(palette.colors.begin(), palette.colors.end());

    PosedCharacter out;
    std::vector<Mat4> world(rig.joints().size(), Mat4(1.0f));
    for (std::size_t i = 0; i < rig.joints().size(); ++i) {
        const RigJoint& j = rig.joints()[i];
        const Mat4 parent = j.parent < 0 ? Mat4(1.0f) : world[static_cast<std::size_t>(j.parent)];
        const auto turn = pose.joints.find(j.name);
        const Quat rotation = turn == pose.joints.end() ? Quat(1, 0, 0, 0) : Euler(turn->second);
        world[i] = parent * glm::translate(Mat4(1.0f), j.offset) * glm::mat4_cast(rotation);
        const auto mesh = parts.byJoint.find(j.name);
        if (mesh == parts.byJoint.end()) continue;
        auto triangles = MeshTriangles(mesh->second, colours, world[i]);
        if (j.name == CharacterRig::kHead) {
            out.headCentre = Vec3(world[i] * Vec4(0, CharacterRig::kHeadCentre, 0, 1));
            out.headTop = out.headCentre.y + CharacterRig::kHeadRadius;
            for (const RasterTriangle& t : triangles)
                out.headTop = std::max({out.headTop, t.a.y, t.b.y, t.c.y});
        }
        out.triangles.insert(out.triangles.end(), triangles.begin(), triangles.end());
    }
    out.shoulders = rig.RestPosition("UpperArm_L").y;
    if (!out.triangles.empty()) out.min = out.max = out.triangles[0].a;
    for (const RasterTriangle& t : out.triangles)
        for (const Vec3& p : {t.a, t.b, t.c}) out.min = glm::min(out.min, p), out.max = glm::max(out.max, p);
    return out;
}

RasterCamera PortraitCamera(const PosedCharacter& character, float turnDegrees, float aspect) {
    // From a little below the shoulders to the top of the hair or hat, centred on the head.
    const float bottom = character.shoulders - 0.22f;
    const float top = character.headTop + 0.06f;
    const float halfHeight = (top - bottom) * 0.5f;
    const Vec3 centre(character.headCentre.x, (top + bottom) * 0.5f, character.headCentre.z);
    return Framed(centre, turnDegrees, halfHeight * aspect, halfHeight, aspect);
}

RasterCamera FigureCamera(const PosedCharacter& character, float turnDegrees, float aspect) {
    const Vec3 view = ViewDirection(turnDegrees);
    const Vec3 right = glm::normalize(glm::cross(-view, Vec3(0, 1, 0)));
    float lo = 1e9f, hi = -1e9f;
    for (const RasterTriangle& t : character.triangles)
        for (const Vec3& p : {t.a, t.b, t.c})
            lo = std::min(lo, glm::dot(p, right)), hi = std::max(hi, glm::dot(p, right));
    // Framed by the height, so every figure shows at one scale; a prop held far out may be cut at
    // the side rather than shrink its character (up to a quarter wider than the picture).
    const float margin = 1.06f;
    const float halfHeight = (character.max.y - character.min.y) * 0.5f * margin;
    const float halfWidth = (hi - lo) * 0.5f * margin;
    // When it is cut, the picture centres on the head rather than on the prop's reach.
    const float across =
        halfWidth / 1.25f > halfHeight * aspect ? glm::dot(character.headCentre, right) : (lo + hi) * 0.5f;
    const Vec3 centre = right * across + Vec3(0, (character.min.y + character.max.y) * 0.5f, 0);
    return Framed(centre, turnDegrees, halfWidth / 1.25f, halfHeight, aspect);
}

}  // namespace ew::assetgen
