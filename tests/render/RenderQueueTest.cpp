// What a camera draws and in which order.
#include <gtest/gtest.h>

#include <set>

#include "RenderTestWorld.h"
#include "platform/render/LineRenderer.h"
#include "platform/render/ParticleSystem.h"
#include "platform/render/RenderQueue.h"

namespace ew::test {
namespace {

// Builds render queues from small scenes and checks which objects land in the opaque and blended
// lists and in what order. A test places a camera with CameraAt, adds objects, then calls Build,
// which collects from the world for the main camera; Names turns the resulting items into object
// names for comparison. No frame is run, so the queue reflects the scene exactly as it was set up.
class Queue : public RenderTestWorld {
protected:
    MeshRenderer& Transparent(const std::string& name, float z) {
        MeshRenderer& r = *MeshObject(name, PrimitiveType::Sphere, {0, 0, z}).GetComponent<MeshRenderer>();
        r.renderMode = RenderMode::Transparent;
        return r;
    }
    RenderQueue Build() {
        // The main camera is dereferenced unchecked, so a test has to call CameraAt before Build.
        const Camera& camera = *Camera::Main(*world);
        return BuildRenderQueue(*world, camera.Projection(), camera.cullingMask);
    }
    static std::vector<std::string> Names(const std::vector<DrawItem>& items) {
        std::vector<std::string> out;
        for (const DrawItem& i : items) out.push_back(i.component->gameObject().name);
        return out;
    }
};

TEST_F(Queue, TransparentObjectsAreDrawnFarthestFirstWhateverTheirOrderOfCreation) {
    CameraAt({0, 0, -10});
    // Seen from z = -10 the depths are 5, 30 and 13, hence Far, Middle, Near. The solid cube is
    // farther still at 60 but goes to its own list.
    Transparent("Near", -5);
    Transparent("Far", 20);
    Transparent("Middle", 3);
    MeshObject("Solid", PrimitiveType::Cube, {0, 0, 50});
    const RenderQueue q = Build();
    EXPECT_EQ(Names(q.blended), (std::vector<std::string>{"Far", "Middle", "Near"}));
    EXPECT_EQ(Names(q.opaque), (std::vector<std::string>{"Solid"}));
}

TEST_F(Queue, TheOrderFollowsTheCameraNotTheWorld) {
    CameraAt({0, 0, 30}, {0, 180, 0});  // looking back along -Z
    // From z = 30 looking back, A is 35 away and B 10, so A comes first although its z is the
    // smaller.
    Transparent("A", -5);
    Transparent("B", 20);
    EXPECT_EQ(Names(Build().blended), (std::vector<std::string>{"A", "B"}));
}

TEST_F(Queue, DepthIsAlongTheViewAxisOfTheBoundsCentre) {
    CameraAt({0, 0, 0});
    MeshRenderer& off = Transparent("Offset", 10);
    // The straight-line distance to (8, 0, 10) is about 12.8, while the depth along the view axis
    // stays 10; the check below tells the two apart.
    off.transform().SetPosition({8, 0, 10});
    const RenderQueue q = Build();
    ASSERT_EQ(q.blended.size(), 1u);
    EXPECT_NEAR(q.blended[0].depth, 10, 1e-4);
}

TEST_F(Queue, BlendedLinesParticlesAndGhostsSortWithTransparentMeshes) {
    CameraAt({0, 0, -10});
    GameObject& line = world->CreateGameObject("Line");
    // Depths from the camera are 20 for the line, 15 for the ghost and 12 for the particles, which
    // gives the expected order.
    line.AddComponent<LineRenderer>().positions = {{-1, 0, 10}, {1, 0, 10}};
    GameObject& fx = world->CreateGameObject("Fx");
    fx.transform().SetPosition({0, 0, 2});
    fx.AddComponent<ParticleSystem>().Emit(3);
    MeshRenderer& ghost = Transparent("Ghost", 5);
    // The render mode is set back to opaque so that the ghost material alone can put this mesh in
    // the blended list.
    ghost.renderMode = RenderMode::Opaque;
    ghost.SetSharedMaterial(Material::CreateGhost());
    const RenderQueue q = Build();
    EXPECT_EQ(Names(q.blended), (std::vector<std::string>{"Line", "Ghost", "Fx"}));
    EXPECT_TRUE(q.opaque.empty());
}

TEST_F(Queue, SkipsDisabledInactiveCulledAndEmptyRenderers) {
    Camera& camera = CameraAt({0, 0, -10});
    MeshObject("Shown", PrimitiveType::Cube, {0, 0, 0});
    MeshObject("Disabled", PrimitiveType::Cube, {0, 0, 0}).GetComponent<MeshRenderer>()->SetEnabled(false);
    MeshObject("Inactive", PrimitiveType::Cube, {0, 0, 0}).SetActive(false);
    MeshObject("OtherLayer", PrimitiveType::Cube, {0, 0, 0}).SetLayer(8);
    // Without a MeshFilter the renderer has no mesh to draw.
    world->CreateGameObject("NoFilter").AddComponent<MeshRenderer>();
    GameObject& idle = world->CreateGameObject("IdleFx");
    idle.AddComponent<ParticleSystem>().Stop(true);
    // Clears the bit of layer 8, where OtherLayer was put, and leaves the other layers visible to
    // this camera.
    camera.cullingMask.bits &= ~(1u << 8);
    EXPECT_EQ(Names(Build().opaque), (std::vector<std::string>{"Shown"}));
}

TEST_F(Queue, EverySubMeshIsAnItemWithItsMaterial) {
    CameraAt({0, 0, -10});
    // Works on a copy, so that splitting it does not alter the mesh that CreatePrimitiveMesh
    // returned.
    auto mesh = std::make_shared<Mesh>(*CreatePrimitiveMesh(PrimitiveType::Cube));
    const auto half = static_cast<std::uint32_t>(mesh->indices.size() / 2);
    // The pairs are first index and index count: the second range starts where the first ends, and
    // together they cover the whole mesh.
    mesh->subMeshes = {{0, half}, {half, half}};
    GameObject& go = world->CreateGameObject("Two");
    go.AddComponent<MeshFilter>().SetMesh(mesh);
    auto a = Material::Create(), b = Material::Create();
    go.AddComponent<MeshRenderer>().SetSharedMaterials({a, b});
    const RenderQueue q = Build();
    ASSERT_EQ(q.opaque.size(), 2u);
    // Compared as a set because the order of the two items is not part of what is tested, just
    // that both materials are used.
    std::set<const Material*> used{q.opaque[0].material, q.opaque[1].material};
    EXPECT_EQ(used, (std::set<const Material*>{a.get(), b.get()}));
}

}  // namespace
}  // namespace ew::test
