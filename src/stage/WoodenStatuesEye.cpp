/*
 * Passes on only trigger entries that carry the beam's tag; with no parent, or no statue on it, a
 * hit has no effect.
 */
#include "stage/WoodenStatuesEye.h"

#include "foundation/Tags.h"
#include "platform/core/GameObject.h"
#include "platform/physics/Collider.h"
#include "stage/WoodenStatues.h"

namespace ew {

void WoodenStatuesEye::OnTriggerEnter(Collider& other) {
    if (!other.gameObject().CompareTag(Tag::Laser)) return;
    Transform* parent = transform().parent();
    if (!parent) return;
    if (auto* statue = parent->gameObject().GetComponent<WoodenStatues>()) statue->EyeHit();
}

}  // namespace ew
