/*
 * Builds the list of named triangle sets for the sheet from the props recipe. Enemies are
 * assembled by walking their joint tree and placing each part's triangles at its joint, while
 * props are flattened directly by ModelTriangles. The results hold plain triangle values, so the
 * source models can go once they are flattened.
 */
#include "SheetModels.h"

#include <glm/gtc/matrix_transform.hpp>

#include "assetgen/props/EnemyKinds.h"
#include "assetgen/props/PropModel.h"
#include "assetgen/props/PropsRecipe.h"

namespace ew::assetgen {

namespace {

std::vector<RasterTriangle> Placed(std::vector<RasterTriangle> triangles, const Mat4& m) {
    for (RasterTriangle& t : triangles)
        for (Vec3* p : {&t.a, &t.b, &t.c}) *p = Vec3(m * Vec4(*p, 1));
    return triangles;
}

// Walks the enemy's joint tree, putting each joint's model where the joint rests.
void AddJoint(const EnemyAssets& enemy, int index, const Mat4& parent, std::vector<RasterTriangle>& out) {
    const NodeDef& node = enemy.clips.nodes()[static_cast<std::size_t>(index)];
    const Mat4 world = parent * glm::translate(Mat4(1.0f), node.translation) * glm::mat4_cast(node.rotation) *
                       glm::scale(Mat4(1.0f), node.scale);
    // Parts are matched to joints by name, so a joint may carry none, one or several.
    // ModelTriangles applies the part's own nodes first, then world moves the result to the joint.
    for (const EnemyJointModel& part : enemy.parts)
        if (part.joint == node.name) {
            const auto more = Placed(ModelTriangles(part.model), world);
            out.insert(out.end(), more.begin(), more.end());
        }
    for (int child : node.children) AddJoint(enemy, child, world, out);
}

}  // namespace

std::vector<SheetModel> SheetModels(const std::filesystem::path& recipes) {
    const PropsRecipe recipe = LoadPropsRecipe(recipes / "props.json");
    std::vector<SheetModel> out;
    for (const EnemyRecipe& e : recipe.enemies) {
        const EnemyAssets enemy = BuildEnemy(e, recipe.palette);
        SheetModel m{e.kind, {}};
        for (int root : enemy.clips.roots()) AddJoint(enemy, root, Mat4(1.0f), m.triangles);
        out.push_back(std::move(m));
    }
    std::vector<PropModel> props;
    AddStageBlocks(recipe.palette, props);
    AddStageTraps(recipe.palette, props);
    AddStageSwitches(recipe.palette, props);
    AddWeaponsAndEffects(recipe.palette, props);
    for (const PropModel& p : props) {
        // The name is what follows the last slash: "a/b/c" becomes "c", and a key without a slash
        // stays whole.
        const std::size_t slash = p.key.rfind('/');
        out.push_back(
            {slash == std::string::npos ? p.key : p.key.substr(slash + 1), ModelTriangles(p.model)});
    }
    return out;
}

}  // namespace ew::assetgen
