// The cannon's look: the side its muzzle faces, the first thing in line, its reach and its cooldown.
#include <gtest/gtest.h>

#include <string>

#include "app/GameSetup.h"
#include "platform/core/GameObject.h"
#include "platform/core/World.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/Rigidbody.h"
#include "stage/Cannon.h"

namespace ew {
namespace {

struct LookCase {
    std::string name;
    float muzzleYaw;  // 90: forward +x, -90: forward -x
    float targetX;    // the character's body, at the cannon's height
    const char* tag;
    bool blockBetween;
    unsigned reach;  // the mask's bits, taken as a distance
    int shots;       // in 100 steps
};

class CannonLook : public ::testing::TestWithParam<LookCase> {
protected:
    ComponentRegistry registry;
    GameWorld game = MakeGameWorld(registry, GameSetupOptions{});
    World& world = *game.world;
};

TEST_P(CannonLook, FiresOnlyAtACharacterFirstInLineOnItsSideEveryEightTenths) {
    const LookCase& c = GetParam();
    GameObject& cannon = world.CreateGameObject("Cannon");
    cannon.AddComponent<BoxCollider>();
    cannon.AddComponent<Rigidbody>().isKinematic = true;
    GameObject& muzzle = world.CreateGameObject("Muzzle", &cannon.transform());
    muzzle.transform().SetLocalPosition({0.8f, 0, 0});
    muzzle.transform().SetLocalEulerAngles({0, c.muzzleYaw, 0});
    Cannon& gun = cannon.AddComponent<Cannon>();
    gun.bulletPos = &muzzle;
    gun.mask.bits = c.reach;

    GameObject& target = world.CreateGameObject("Target");
    target.tag = c.tag;
    target.transform().SetPosition({c.targetX, 0, 0});
    target.AddComponent<BoxCollider>();
    if (c.blockBetween) {
        GameObject& block = world.CreateGameObject("Block");
        block.transform().SetPosition({c.targetX / 2, 0, 0});
        block.AddComponent<BoxCollider>().size = {0.4f, 2, 2};
    }

    int shots = 0;
    float last = gun.timeleft;
    for (int i = 0; i < 100; ++i) {
        world.Frame(1.0f / 60);
        if (gun.timeleft > last) ++shots;  // a shot resets the cooldown
        last = gun.timeleft;
    }
    EXPECT_EQ(shots, c.shots);
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(Cases, CannonLook, ::testing::Values(
    // At steps 1, 49 and 97: at most once every 0.8 s.
    LookCase{"FacingRightAtTheWalker",   90,  3, "PlayerBody",    false, 12, 3},
    LookCase{"FacingRightAtAnEnemy",     90,  3, "EnemyMoveBody", false, 12, 3},
    LookCase{"FacingLeftAtTheWalker",   -90, -3, "PlayerBody",    false, 12, 3},
    LookCase{"FacingLeftWalkerOnRight", -90,  3, "PlayerBody",    false, 12, 0},
    LookCase{"FacingRightWalkerOnLeft",  90, -3, "PlayerBody",    false, 12, 0},
    LookCase{"ShieldedByABlock",         90,  3, "PlayerBody",    true,  12, 0},
    LookCase{"NotACharacter",            90,  3, "Untagged",      false, 12, 0},
    // The box (half size 0.5) meets the target's face 2 units on: a reach of 3 gets there, 1 does not.
    LookCase{"WithinTheMasksReach",      90,  3, "PlayerBody",    false, 3,  3},
    LookCase{"BeyondTheMasksReach",      90,  3, "PlayerBody",    false, 1,  0}),
    [](const auto& p) { return p.param.name; });
// clang-format on

}  // namespace
}  // namespace ew
