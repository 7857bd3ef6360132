#include "StageCheck.h"

#include <algorithm>
#include <cstdio>
#include <functional>

#include "StageCommands.h"
#include "StageIndex.h"
#include "StagePlayer.h"
#include "app/Application.h"
#include "classic/GameManager.h"
#include "classic/PlayerManager.h"
#include "classic/PlayerMoveType.h"
#include "foundation/LayerNames.h"
#include "foundation/Tags.h"
#include "platform/core/GameObject.h"
#include "platform/core/World.h"
#include "platform/render/Camera.h"
#include "platform/render/CameraMath.h"
#include "platform/render/MeshFilter.h"
#include "platform/render/MeshRenderer.h"

namespace ew::stagetool {

namespace {

// The portrait screen the Classic scene is laid out for, which the check projects onto.
constexpr Vec2 kPortraitScreen{1080, 1920};
// How far past the screen's edge a drawn box may reach, as a share of the screen's width: the outer
// faces of a stage's side walls graze the edge (by about 1 %), a block beyond it is out of sight.
constexpr float kEdgeAllowance = 0.02f;

std::string ObjectPath(const GameObject& root, const GameObject& object) {
    std::string path = root.name;
    std::vector<const GameObject*> chain;
    for (const Transform* t = &object.transform(); t && &t->gameObject() != &root; t = t->parent())
        chain.push_back(&t->gameObject());
    for (auto it = chain.rbegin(); it != chain.rend(); ++it) path += "/" + (*it)->name;
    return path;
}

// A stage number's file, else the key as given.
std::string KeyOfFileOrKey(const std::string& keyOrFile) {
    const std::filesystem::path file(keyOrFile);
    if (file.extension() != ".json") return ResolveStage(keyOrFile);
    std::error_code error;
    if (!std::filesystem::is_regular_file(file, error)) throw InputError("no file '" + keyOrFile + "'");
    for (int n = kTutorial; n <= kLastStage; ++n)
        if (std::filesystem::equivalent(file, TemplateFile(n), error)) return TemplateKey(n);
    throw InputError("'" + keyOrFile + "' is not the template file of a Classic stage (assets/stages/<NNN>.json)");
}

// Whether every corner of the mesh's bounds projects inside the screen, in front of the camera.
std::optional<std::string> OutsideView(const CameraProjection& view, const MeshFilter& filter) {
    MeshFilter& mutableFilter = const_cast<MeshFilter&>(filter);  // mesh() builds a primitive on first use
    const MeshPtr& mesh = mutableFilter.mesh();
    if (!mesh) return std::nullopt;
    const Transform& t = filter.gameObject().transform();
    for (int corner = 0; corner < 8; ++corner) {
        const Vec3 local{(corner & 1) ? mesh->boundsMax.x : mesh->boundsMin.x,
                         (corner & 2) ? mesh->boundsMax.y : mesh->boundsMin.y,
                         (corner & 4) ? mesh->boundsMax.z : mesh->boundsMin.z};
        const Vec3 world = t.TransformPoint(local);
        const Vec3 screen = view.WorldToScreenPoint(world);
        const float margin = kEdgeAllowance * view.screenSize.x;
        if (screen.z <= 0 || screen.x < -margin || screen.x > view.screenSize.x + margin || screen.y < -margin ||
            screen.y > view.screenSize.y + margin) {
            char text[160];
            std::snprintf(text, sizeof text, "corner (%.2f, %.2f, %.2f) projects to (%.0f, %.0f) of the %.0fx%.0f screen",
                          world.x, world.y, world.z, screen.x, view.screenSize.y - screen.y, view.screenSize.x,
                          view.screenSize.y);
            return std::string(text);
        }
    }
    return std::nullopt;
}

}  // namespace

std::vector<std::string> CheckStage(const std::string& keyOrFile) {
    const std::string key = KeyOfFileOrKey(keyOrFile);
    StagePlayer player(key);
    std::vector<std::string> faults;
    if (player.startError()) {
        faults.push_back(key + ": the stage does not reach play: " + *player.startError());
        // The loader's refusal names the object and the field; it is in the log.
        for (const std::string& line : player.app().world().logLines()) {
            const std::string fault = key + ": " + line;
            // Each load of the template logs it: the launch's and the next stage's preload.
            if (line.find(key) != std::string::npos &&
                std::find(faults.begin(), faults.end(), fault) == faults.end())
                faults.push_back(fault);
        }
        return faults;
    }
    World& world = player.app().world();
    const PlayerManager* walker = GameManager::playerManager.Get();
    const Transform* parent = walker ? walker->transform().parent() : nullptr;
    if (!parent) return {key + ": no walker was placed on the stage"};
    const GameObject& root = parent->gameObject();
    if (root.tag != Tag::Stage) faults.push_back(key + ": object '" + root.name + "': field 'tag': the root is tagged '" + root.tag + "', not 'Stage'");
    int markers = 0, goals = 0;
    const Camera* camera = Camera::Main(world);
    const CameraProjection view = camera ? camera->Projection(kPortraitScreen) : CameraProjection{};
    if (!camera) faults.push_back(key + ": no main camera to frame the stage");
    std::function<void(const GameObject&)> visit = [&](const GameObject& go) {
        if (&go == &walker->gameObject()) return;  // the walker is the game's, not the stage's
        const std::string path = ObjectPath(root, go);
        auto fault = [&](const std::string& field, const std::string& what) {
            faults.push_back(key + ": object '" + path + "': field '" + field + "': " + what);
        };
        if (std::find(Tag::kAllTags.begin(), Tag::kAllTags.end(), go.tag) == Tag::kAllTags.end())
            fault("tag", "unknown tag '" + go.tag + "' (foundation/Tags.h)");
        const std::string& layer = world.layers().NameOf(go.layer());
        if (std::find(LayerName::kAllLayers.begin(), LayerName::kAllLayers.end(), layer) == LayerName::kAllLayers.end())
            fault("layer", "unknown layer " + std::to_string(go.layer()) + " '" + layer + "' (foundation/LayerNames.h)");
        if (go.tag == Tag::PlayerDummy) {
            ++markers;
            if (!go.GetComponent<PlayerMoveType>()) fault("components", "the spawn marker has no PlayerMoveType");
        }
        if (go.tag == Tag::Goal) ++goals;
        if (camera && go.activeInHierarchy())
            if (const auto* renderer = go.GetComponent<MeshRenderer>(); renderer && renderer->enabled())
                if (const auto* filter = go.GetComponent<MeshFilter>())
                    if (auto outside = OutsideView(view, *filter))
                        fault("transform", "drawn outside the portrait camera's view: " + *outside);
        for (const Transform* child : go.transform().children()) visit(child->gameObject());
    };
    visit(root);
    if (markers != 1)
        faults.push_back(key + ": object '" + root.name + "': field 'children': " + std::to_string(markers) +
                         " objects tagged 'PlayerDummy', expected exactly one");
    if (goals == 0) faults.push_back(key + ": object '" + root.name + "': field 'children': no object tagged 'Goal'");
    return faults;
}

}  // namespace ew::stagetool
