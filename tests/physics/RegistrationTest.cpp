/*
 * Feeds physics components written as scene-file JSON through Prefab::FromText and
 * World::Instantiate, then reads the fields back from the live components. One test also copies
 * the finished object and syncs the transforms, to see that the constraints survive copying and
 * that a collider finds its body. The other works on the constraints field alone: a refused value
 * surfaces as DataError while the text is parsed, before anything is instantiated.
 */
#include <gtest/gtest.h>

#include <string>

#include "PhysicsFixture.h"
#include "platform/core/SceneFile.h"
#include "platform/physics/CapsuleCollider.h"
#include "platform/physics/MeshCollider.h"

namespace ew {
namespace {

using RegistrationTest = PhysicsFixture;

TEST_F(RegistrationTest, SceneFilesSetThePhysicsFields) {
    const std::string text = R"({"format": 1, "objects": [{"name": "Lift", "components": [
        {"type": "Rigidbody", "mass": 2.5, "isKinematic": true, "useGravity": false,
         "constraints": ["FreezePositionZ", "FreezeRotation"]},
        {"type": "BoxCollider", "size": [2, 0.5, 1], "center": [0, 1, 0], "isTrigger": true},
        {"type": "SphereCollider", "radius": 0.25},
        {"type": "CapsuleCollider", "radius": 0.3, "height": 1.8, "direction": "X"},
        {"type": "MeshCollider", "convex": true, "vertices": [[0, 0, 0], [1, 0, 0], [0, 1, 0]], "indices": [0, 1, 2]}
    ]}]})";
    const Prefab prefab = Prefab::FromText(text, "lift.json", world->fileOptions());
    GameObject& lift = world->Instantiate(prefab);
    const Rigidbody& rb = *lift.GetComponent<Rigidbody>();
    EXPECT_EQ(rb.mass, 2.5f);
    EXPECT_TRUE(rb.isKinematic);
    EXPECT_FALSE(rb.useGravity);
    EXPECT_EQ(rb.constraints, RigidbodyConstraints::FreezePositionZ | RigidbodyConstraints::FreezeRotation);
    const BoxCollider& box = *lift.GetComponent<BoxCollider>();
    EXPECT_EQ(box.size, Vec3(2, 0.5f, 1));
    EXPECT_EQ(box.center, Vec3(0, 1, 0));
    EXPECT_TRUE(box.isTrigger);
    EXPECT_EQ(lift.GetComponent<SphereCollider>()->radius, 0.25f);
    EXPECT_EQ(lift.GetComponent<CapsuleCollider>()->direction, CapsuleDirection::X);
    // 1.8 has no exact binary form, so this equality holds only if the value read is narrowed to
    // the same float as the literal.
    EXPECT_EQ(lift.GetComponent<CapsuleCollider>()->height, 1.8f);
    EXPECT_EQ(lift.GetComponent<MeshCollider>()->vertices.size(), 3u);

    // A copy carries the constraints through the written form.
    GameObject& copy = world->Instantiate(lift);
    EXPECT_EQ(copy.GetComponent<Rigidbody>()->constraints, rb.constraints);
    // The trigger box joined the kinematic body and reports it.
    physics.SyncTransforms();
    EXPECT_EQ(box.attachedRigidbody(), &rb);
}

TEST_F(RegistrationTest, ConstraintsAcceptABitNumberAndRefuseUnknownNames) {
    // The argument is pasted in as raw JSON, so a string value must bring its own quotes, as the
    // last case does.
    auto parse = [&](const std::string& constraints) {
        return Prefab::FromText(R"({"format": 1, "objects": [{"name": "B", "components": [
            {"type": "Rigidbody", "constraints": )" +
                                    constraints + "}]}]}",
                                "b.json", world->fileOptions());
    };
    // 14 is 2 + 4 + 8, and these three bits together equal FreezePosition. The number 1, a bit
    // outside that set, is refused further down.
    GameObject& b = world->Instantiate(parse("14"));
    EXPECT_EQ(b.GetComponent<Rigidbody>()->constraints, RigidbodyConstraints::FreezePosition);
    EXPECT_THROW(parse(R"(["FreezeSideways"])"), DataError);
    EXPECT_THROW(parse("1"), DataError);
    EXPECT_THROW(parse(R"("FreezeAll")"), DataError);
}

}  // namespace
}  // namespace ew
