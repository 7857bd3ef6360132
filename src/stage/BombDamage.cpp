/*
 * Grows a sphere trigger from its starting radius to endRadius over time seconds and destroys what
 * enters it, unless its tag is spared. Start takes the starting values that Update interpolates
 * from, while OnTriggerEnter acts on its own at each contact.
 */
#include "stage/BombDamage.h"

#include <algorithm>
#include <array>

#include "foundation/Tags.h"
#include "platform/core/GameObject.h"
#include "platform/core/World.h"

namespace ew {

// Compares whole tags, so a new kind of object is destroyed by explosions until its tag is added
// to this list.
bool BombDamage::Spares(std::string_view tag) {
    // The goal's volumes too: without them the walker could never clear the stage.
    static constexpr std::array kSpared = {
        Tag::Untagged,  Tag::Floor,         Tag::Player,          Tag::Enemy, Tag::EnemyMove, Tag::PlayerBody,
        Tag::EnemyBody, Tag::EnemyMoveBody, Tag::InteriorCanFire, Tag::Goal,  Tag::GoalFront};
    return std::find(kSpared.begin(), kSpared.end(), tag) != kSpared.end();
}

void BombDamage::Start() {
    colliders = gameObject().GetComponent<SphereCollider>();
    SphereCollider* sphere = colliders.Get();
    startTime = static_cast<float>(world().time().time());
    // Without a sphere there is nothing to grow, and Update returns early.
    startRadius = sphere ? sphere->radius : 0;
    // 1.
    growing_ = time > 0;
    // With a time of zero or less the full radius applies at once, and Update never reaches its
    // division by time.
    if (!growing_ && sphere) sphere->radius = endRadius;
}

void BombDamage::Update() {
    // 2.
    SphereCollider* sphere = colliders.Get();
    if (!growing_ || !sphere) return;
    const float elapsed = static_cast<float>(world().time().time()) - startTime;
    // Growth ends only after this frame's assignment below, where the clamp gives 1, so the radius
    // finishes exactly at endRadius.
    if (elapsed > time) growing_ = false;
    // From radius 1 to 3 over 0.5 s, 0.25 s in gives 1 + 2 * 0.5 = 2.
    sphere->radius = startRadius + (endRadius - startRadius) * std::clamp(elapsed / time, 0.0f, 1.0f);
}

void BombDamage::OnTriggerEnter(Collider& other) {
    // 3.
    GameObject& hit = other.gameObject();
    // Only the tag of the collider's own object counts, not that of a parent.
    if (!Spares(hit.tag)) world().Destroy(hit);
}

}  // namespace ew
