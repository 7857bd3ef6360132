/*
 * Destroys what collides with the floor unless its tag is in a fixed list; a contact without an
 * object is ignored.
 */
#include "stage/Floor.h"

#include <algorithm>
#include <array>

#include "foundation/Tags.h"
#include "platform/core/GameObject.h"
#include "platform/core/World.h"
#include "platform/physics/PhysicsTypes.h"

namespace ew {

namespace {

// This lists what survives, so an object with a new tag is removed on landing until the tag is
// added here.
constexpr std::array kSpared = {Tag::Wepon,     Tag::Player,     Tag::PlayerBody,    Tag::Enemy,
                                Tag::EnemyBody, Tag::EnemyMove,  Tag::EnemyMoveBody, Tag::Untagged,
                                Tag::Bomb,      Tag::NoFireBlock};

}  // namespace

void Floor::OnCollisionEnter(const Collision& collision) {
    GameObject* other = collision.gameObject;
    if (!other || std::find(kSpared.begin(), kSpared.end(), other->tag) != kSpared.end()) return;
    world().Destroy(*other);
}

}  // namespace ew
