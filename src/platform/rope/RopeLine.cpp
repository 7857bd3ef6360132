/*
 * Walks the rope's segments in order at each late update, cuts the particle chain wherever a
 * segment is torn, and hands every stretch of two or more particles to a line of its own. Lines
 * are looked up by the index in their child's name, so run i keeps reusing one child between
 * frames, and the stored run count tells which children to hide.
 */
#include "platform/rope/RopeLine.h"

#include <string>
#include <vector>

#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"
#include "platform/core/World.h"
#include "platform/render/LineRenderer.h"
#include "platform/rope/Rope.h"

namespace ew {

namespace {

LineRenderer& RunLine(World& world, GameObject& owner, int index) {
    const std::string name = "RopeLine " + std::to_string(index);
    for (Transform* child : owner.transform().children())
        if (child->gameObject().name == name)
            if (auto* line = child->gameObject().GetComponent<LineRenderer>()) return *line;
    GameObject& made = world.CreateGameObject(name, &owner.transform());
    auto& line = made.AddComponent<LineRenderer>();
    line.renderMode = RenderMode::Transparent;  // lines are drawn with the blended pass only
    return line;
}

}  // namespace

void RopeLine::LateUpdate() {
    Rope* rope = gameObject().GetComponent<Rope>();
    if (!rope) return;
    std::vector<std::vector<Vec3>> runs;
    std::vector<Vec3> run{rope->ParticlePosition(0)};
    for (int s = 0; s < rope->SegmentCount(); ++s) {
        if (rope->IsTorn(s)) {
            if (run.size() > 1) runs.push_back(run);
            // The new run starts beyond the tear: of 4 segments with segment 1 torn, the runs are
            // particles 0-1 and 2-3-4.
            run.assign(1, rope->ParticlePosition(s + 1));
            continue;
        }
        run.push_back(rope->ParticlePosition(s + 1));
    }
    if (run.size() > 1) runs.push_back(run);
    for (std::size_t i = 0; i < runs.size(); ++i) {
        LineRenderer& line = RunLine(world(), gameObject(), static_cast<int>(i));
        line.gameObject().SetActive(true);
        line.useWorldSpace = true;
        line.positions = runs[i];
        line.startWidth = line.endWidth = width;
        line.startColor = line.endColor = color;
    }
    // Only children used last time and not now are hidden: going from 3 runs to 1 hides 1 and 2.
    for (auto i = static_cast<int>(runs.size()); i < runs_; ++i) RunLine(world(), gameObject(), i).gameObject().SetActive(false);
    runs_ = static_cast<int>(runs.size());
}

}  // namespace ew
