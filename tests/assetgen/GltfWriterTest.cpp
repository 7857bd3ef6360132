// Files of the glTF writer read back through the engine's own loaders: the model loader and the clip
// loader must agree on every placement, so a clip keyed to a node's rest pose reproduces it.
#include <gtest/gtest.h>

#include "assetgen/GltfWriter.h"
#include "assetgen/ModelBuilder.h"
#include "platform/anim/GltfClipLoader.h"
#include "platform/render/GltfLoader.h"
#include "support/MathAsserts.h"

namespace ew::test {
namespace {

namespace ag = assetgen;

// The turn goes about all three axes at once, so a wrong sign or a wrong axis order in either
// loader changes the result.
const ag::Quat kTurn = ag::Euler({20, 35, -50});

// Both loaders are tested on this one model. The first "Arm" keys repeat that node's rest position
// and turn exactly, and the clip test depends on this: change one and the other must follow.
ag::ModelBuilder Sample() {
    ag::ModelBuilder model;
    const int red = model.Material("Red", {0.9f, 0.1f, 0.1f, 1});
    const int glass = model.Material("Glass", {0.5f, 0.8f, 1, 0.3f}, true);
    // A name given again with the same colour returns the index it already has. The same name with
    // another colour throws, as the last test shows.
    EXPECT_EQ(model.Material("Red", {0.9f, 0.1f, 0.1f, 1}), red);
    ag::MeshBuilder body;
    body.SetMaterial(red).Box({0, 0.5f, 0}, {1, 1, 1});
    // Centre 0.5 plus radius 0.3 puts the mesh's largest x at 0.8, beyond the box's 0.5, so the
    // sphere alone decides the bound checked after the mirroring.
    body.SetMaterial(glass).Sphere({0.5f, 1, 0}, ag::Vec3(0.3f), 4, 4);
    const int root = model.AddNode("Root", -1, {0.5f, 0, 0});
    model.node(root).mesh = model.AddMesh("Body", body);
    model.AddNode("Arm", root, {1, 2, 3}, kTurn, {1, 2, 1});
    // Tracks name their nodes plainly, without the path, and the nodes must already be in the
    // model when AddClip is called.
    ag::ClipBuilder clip("Pose");
    // The last key, at 1, sets the clip's length; the scale track ends earlier, at 0.5.
    clip.Move("Arm", {{0, {1, 2, 3}}, {1, {3, 2, 1}}})
        .Rotate("Arm", {{0, kTurn}, {1, ag::Quat(1, 0, 0, 0)}})
        .Scale("Root", {{0, {1, 1, 1}}, {0.5f, {2, 2, 2}}}, ag::Interpolation::Step);
    model.AddClip(clip);
    return model;
}

// LoadGltf takes AssetBytes, so the writer's vector is copied over; LoadGltfClips takes the vector
// as it is.
AssetBytes Bytes(const std::vector<std::uint8_t>& v) {
    return AssetBytes(v.begin(), v.end());
}

TEST(GltfWriterTest, TheModelLoaderReadsTreeMeshesAndMaterials) {
    const auto glb = ag::WriteGlb(Sample());
    const auto model = LoadGltf(Bytes(glb), "sample.glb");
    ASSERT_EQ(model->nodes.size(), 2u);
    ASSERT_EQ(model->roots, std::vector<int>{0});
    EXPECT_EQ(model->nodes[0].name, "Root");
    EXPECT_EQ(model->nodes[0].children, std::vector<int>{1});
    ExpectNear(model->nodes[0].position, {-0.5f, 0, 0});  // mirrored into the engine's axes
    ExpectNear(model->nodes[1].scale, {1, 2, 1});
    ASSERT_EQ(model->meshes.size(), 1u);
    const ModelMesh& mesh = model->meshes[0];
    ASSERT_EQ(mesh.materials.size(), 2u);  // one primitive per material
    // Sub-meshes and materials run in parallel: sub-mesh 0 is drawn with materials[0], the red
    // that was set first.
    EXPECT_EQ(mesh.mesh->SubMeshCount(), 2u);
    EXPECT_EQ(mesh.materials[0]->name, "Red");
    EXPECT_NEAR(mesh.materials[0]->color.r, 0.9f, 1e-5f);
    EXPECT_EQ(mesh.materials[0]->renderMode, RenderMode::Opaque);
    EXPECT_EQ(mesh.materials[1]->renderMode, RenderMode::Transparent);
    EXPECT_NEAR(mesh.materials[1]->color.a, 0.3f, 1e-5f);
    // Six faces of two triangles each make the box's 12 triangles, or 36 indices.
    EXPECT_EQ(mesh.mesh->GetSubMesh(0).indexCount, 12u * 3u);
    // The sphere reaches x = 0.8 in glTF, so -0.8 in the engine; the box faces stay outward.
    EXPECT_NEAR(mesh.mesh->boundsMin.x, -0.8f, 1e-4f);
    // These are the box's indices, as its sub-mesh comes first. From the centre (0, 0.5, 0) to a
    // corner the distance along the face's normal is 0.5; a normal left unmirrored would give -0.5
    // on the x faces.
    for (std::uint32_t i = 0; i < 36; i += 3) {
        const Vec3 a = mesh.mesh->positions[mesh.mesh->indices[i]];
        const Vec3 n = mesh.mesh->normals[mesh.mesh->indices[i]];
        EXPECT_GT(glm::dot(n, a - Vec3(0, 0.5f, 0)), 0);
    }
}

TEST(GltfWriterTest, TheClipLoaderAgreesWithTheModelLoader) {
    const auto glb = ag::WriteGlb(Sample());
    const auto model = LoadGltf(Bytes(glb), "sample.glb");
    const AnimationClipSet set = LoadGltfClips(glb, "sample.glb");
    const AnimationClip* pose = set.Find("Pose");
    ASSERT_NE(pose, nullptr);
    EXPECT_FLOAT_EQ(pose->length, 1.0f);
    const ModelNode& arm = model->nodes[1];
    for (const AnimationChannel& c : pose->channels) {
        SCOPED_TRACE(c.path);
        if (c.property == AnimatedProperty::Translation) {
            EXPECT_EQ(c.path, "Root/Arm");
            ExpectNear(c.SampleVec3(0), arm.position, 1e-4f);
            // Halfway between (1, 2, 3) and (3, 2, 1) lies (2, 2, 2), and mirroring turns its x to
            // -2.
            ExpectNear(c.SampleVec3(0.5f), {-2, 2, 2}, 1e-4f);
        } else if (c.property == AnimatedProperty::Rotation) {
            const Quat q = c.SampleQuat(0);
            // A quaternion and its negative are the same turn, so only the size of the dot product
            // counts.
            EXPECT_NEAR(std::abs(glm::dot(q, arm.rotation)), 1.0f, 1e-4f);
        } else {
            EXPECT_EQ(c.path, "Root");
            EXPECT_EQ(c.interpolation, KeyInterpolation::Step);
            // A step track holds its old key right up to the next one. Linear keys would already
            // give about 1.98 at 0.49.
            ExpectNear(c.SampleVec3(0.49f), {1, 1, 1});
            ExpectNear(c.SampleVec3(0.5f), {2, 2, 2});
        }
    }
    // Without this count the loop above would also pass for a clip that lost a channel.
    EXPECT_EQ(pose->channels.size(), 3u);
}

TEST(GltfWriterTest, TheSameModelGivesTheSameBytes) {
    // The sample is built anew for each side, so the builders have to be repeatable as well as the
    // writer.
    EXPECT_EQ(ag::WriteGlb(Sample()), ag::WriteGlb(Sample()));
}

TEST(GltfWriterTest, MistakesInAModelAreRefusedWhereTheyAreMade) {
    ag::ModelBuilder model;
    model.Material("Red", {1, 0, 0, 1});
    EXPECT_THROW(model.Material("Red", {0, 1, 0, 1}), std::invalid_argument);
    ag::MeshBuilder mesh;
    // The model has one material, index 0. MeshBuilder knows no model and accepts the 4; the
    // mistake comes out when the mesh is added.
    mesh.SetMaterial(4).Box({0, 0, 0}, {1, 1, 1});
    EXPECT_THROW(model.AddMesh("Body", mesh), std::invalid_argument);
    model.AddNode("Root");
    ag::ClipBuilder clip("Wave");
    clip.Rotate("Hand", {{0, ag::Quat(1, 0, 0, 0)}});
    EXPECT_THROW(model.AddClip(clip), std::invalid_argument);
    // Key times that run backwards are refused by Move itself, before the clip meets a model.
    EXPECT_THROW(ag::ClipBuilder("Bad").Move("Root", {{1, {0, 0, 0}}, {0.5f, {1, 1, 1}}}),
                 std::invalid_argument);
}

}  // namespace
}  // namespace ew::test
