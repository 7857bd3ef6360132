// Shared materials, per-renderer copies and named properties.
#include <gtest/gtest.h>

#include "RenderTestWorld.h"
#include "platform/render/RenderEnvironment.h"

namespace ew::test {
namespace {

using Materials = RenderTestWorld;

// The first call of material() puts a copy in the renderer's slot, and changes through it stay
// with that renderer.
TEST_F(Materials, OwnCopyTintsOneRendererOnly) {
    auto shared = Material::Create(ShaderKind::Lit, {0, 0, 1, 1});
    MeshRenderer& first = *MeshObject("A", PrimitiveType::Cube, {0, 0, 0}).GetComponent<MeshRenderer>();
    first.SetSharedMaterial(shared);
    MeshRenderer& second = *MeshObject("B", PrimitiveType::Cube, {1, 0, 0}).GetComponent<MeshRenderer>();
    second.SetSharedMaterial(shared);

    Material& own = first.material();
    own.color = {1, 0, 0, 0.5f};
    own.SetFloat("_Glow", 2);

    EXPECT_EQ(shared->color, (Color{0, 0, 1, 1}));
    // Named properties are separate in the copy as well, not just the colour field.
    EXPECT_FALSE(shared->HasFloat("_Glow"));
    EXPECT_EQ(second.sharedMaterial(), shared);
    EXPECT_NE(first.sharedMaterial(), shared);  // the renderer now draws with its copy
    EXPECT_TRUE(first.IsMaterialCopy(0));
    // A second call must not copy again: the reference taken above would then no longer be what is
    // drawn, and the tint would be lost.
    EXPECT_EQ(&first.material(), &own);  // one copy, kept
    EXPECT_EQ(first.MaterialFor(0), &own);
}

// MaterialFor gives the material a sub-mesh is drawn with. Reading it makes no copy, so both
// renderers still point at the shared object and see its new colour.
TEST_F(Materials, ChangingTheSharedMaterialReachesEveryUserWithoutACopy) {
    auto shared = Material::Create();
    MeshRenderer& a = *MeshObject("A", PrimitiveType::Cube, {0, 0, 0}).GetComponent<MeshRenderer>();
    MeshRenderer& b = *MeshObject("B", PrimitiveType::Cube, {0, 0, 0}).GetComponent<MeshRenderer>();
    a.SetSharedMaterial(shared);
    b.SetSharedMaterial(shared);
    shared->color = {0, 1, 0, 1};
    EXPECT_EQ(a.MaterialFor(0)->color, b.MaterialFor(0)->color);
    EXPECT_EQ(a.MaterialFor(0), shared.get());
}

TEST_F(Materials, DestroyingCopiesGoesBackToTheSharedOnes) {
    auto m0 = Material::Create(), m1 = Material::Create();
    MeshRenderer& r = *MeshObject("A", PrimitiveType::Cube, {0, 0, 0}).GetComponent<MeshRenderer>();
    r.SetSharedMaterials({m0, m1});
    // materials() copies the whole list, one copy per slot. The reference is not used after
    // DestroyMaterialCopies, which takes the copies away.
    const auto& copies = r.materials();
    ASSERT_EQ(copies.size(), 2u);
    EXPECT_NE(copies[0], m0);
    EXPECT_NE(copies[1], m1);
    r.DestroyMaterialCopies();
    // The originals return to their own slots, in the order they were set.
    EXPECT_EQ(r.sharedMaterials()[0], m0);
    EXPECT_EQ(r.sharedMaterials()[1], m1);
    EXPECT_FALSE(r.IsMaterialCopy(0));
}

TEST_F(Materials, ExtraSubMeshesUseTheLastMaterial) {
    auto m0 = Material::Create(), m1 = Material::Create();
    MeshRenderer& r = *MeshObject("A", PrimitiveType::Cube, {0, 0, 0}).GetComponent<MeshRenderer>();
    r.SetSharedMaterials({m0, m1});
    EXPECT_EQ(r.MaterialFor(0), m0.get());
    // With two materials, sub-mesh 5 falls back to index 1, so a mesh with more parts than
    // materials still has one for each.
    EXPECT_EQ(r.MaterialFor(5), m1.get());
}

// No material is assigned here. The renderer's fields are filled in first, and sharedMaterial()
// then returns a material made from them.
TEST_F(Materials, SceneFieldsBuildTheFirstMaterial) {
    MeshRenderer& r = *MeshObject("A", PrimitiveType::Cube, {0, 0, 0}).GetComponent<MeshRenderer>();
    r.color = {0.2f, 0.3f, 0.4f, 0.5f};
    r.renderMode = RenderMode::Transparent;
    r.texture = ProceduralTexture::Checker;
    r.textureScale = {3, 2};
    const Material& m = *r.sharedMaterial();
    EXPECT_EQ(m.color, r.color);
    EXPECT_EQ(m.renderMode, RenderMode::Transparent);
    ASSERT_TRUE(m.mainTexture);
    // The pointers are compared: renderers with the same built-in texture use one image, not one
    // each.
    EXPECT_EQ(m.mainTexture, renderer->BuiltinTexture(ProceduralTexture::Checker));  // shared built-in
    EXPECT_EQ(m.mainTextureScale, Vec2(3, 2));
}

TEST(Material, GhostIsBlendedAndCloneSharesNothingMutable) {
    auto ghost = Material::CreateGhost();
    EXPECT_TRUE(ghost->IsBlended());
    EXPECT_LT(ghost->color.a, 1);
    auto copy = ghost->Clone();
    // The name "_Color" reaches the color field: were it stored apart, the two colours would still
    // be equal below.
    copy->SetColor("_Color", {1, 0, 0, 1});
    copy->mainTextureOffset = {0.5f, 0};
    EXPECT_NE(ghost->color, copy->color);
    EXPECT_EQ(ghost->mainTextureOffset, Vec2(0, 0));
}

// A missing name reads as 0 or as the default colour and is no error, so HasFloat is the way to
// tell an absent property from one set to 0.
TEST(Material, SkyRotationIsAFloatPropertyByName) {
    auto sky = Material::CreateProceduralSky();
    EXPECT_TRUE(sky->HasFloat("_Rotation"));
    EXPECT_EQ(sky->GetFloat("_Rotation"), 0);
    sky->SetFloat("_Rotation", 123.5f);
    EXPECT_EQ(sky->GetFloat("_Rotation"), 123.5f);
    EXPECT_FALSE(sky->HasFloat("_rotation"));  // names are exact
    EXPECT_EQ(sky->GetFloat("_NoSuch"), 0);
    EXPECT_EQ(sky->GetColor("_NoSuch"), Color{});
    EXPECT_TRUE(sky->HasColor("_HorizonColor"));
}

using Environment = RenderTestWorld;

TEST_F(Environment, SetsAmbientAndSkyAndTurnsTheSkyWithGameTime) {
    GameObject& go = world->CreateGameObject("Env");
    auto& env = go.AddComponent<RenderEnvironment>();  // enabled at once, with the defaults
    ASSERT_TRUE(renderer->skybox());
    // The fields are changed while the component is off; enabling it again applies them to the
    // renderer.
    env.SetEnabled(false);
    env.ambientLight = {0.1f, 0.2f, 0.3f, 1};
    env.skyRotation = 10;
    env.skyRotationSpeed = 6;
    env.SetEnabled(true);
    EXPECT_EQ(renderer->ambientLight(), env.ambientLight);
    ASSERT_TRUE(renderer->skybox());
    EXPECT_EQ(renderer->skybox()->GetFloat("_Rotation"), 10);
    for (int i = 0; i < 60; ++i) world->Frame(1.0f / 60);
    // Sixty frames of 1/60 second make one second, and at 6 degrees per second the angle goes from
    // 10 to 16. The tolerance covers the rounding of sixty small steps.
    EXPECT_NEAR(renderer->skybox()->GetFloat("_Rotation"), 16, 1e-3);
    // At time scale 0 frames still run but game time stands still, so the angle must stay at 16. A
    // sky turned by real time would reach 22.
    world->time().SetTimeScale(0);
    for (int i = 0; i < 60; ++i) world->Frame(1.0f / 60);
    EXPECT_NEAR(renderer->skybox()->GetFloat("_Rotation"), 16, 1e-3);
}

}  // namespace
}  // namespace ew::test
