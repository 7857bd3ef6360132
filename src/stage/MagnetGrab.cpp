/*
 * Turns a loose piece of metal into a fixed child of its holder, as a task that MagnetForce and
 * Magnetter start on contact. The checks run after the wait, and the hierarchy, components and
 * layer change only once they pass.
 */
#include "stage/MagnetGrab.h"

#include "foundation/LayerNames.h"
#include "foundation/Tags.h"
#include "platform/core/Layers.h"
#include "platform/core/World.h"
#include "platform/physics/Rigidbody.h"
#include "stage/Magnetter.h"
#include "stage/Metal.h"
#include "stage/StageSound.h"
#include "stage/SwitchConst.h"

namespace ew::MagnetGrab {

bool IsMetal(const GameObject& object) {
    return object.GetComponent<Metal>() != nullptr;
}

Task Grab(Handle<GameObject> holder, Handle<GameObject> metal, float delay, Rules rules) {
    // (a)
    co_await Seconds(delay);
    // Either object may have been destroyed during the wait, so the handles are resolved only now.
    GameObject* by = holder.Get();
    GameObject* target = metal.Get();
    if (!by || !target || by == target) co_return;
    // Two held pieces touching would otherwise take each other and form a loop.
    if (by->transform().IsChildOf(target->transform())) co_return;
    // (b)
    target->transform().SetParent(&by->transform(), true);
    World& world = target->world();
    PlayStageSE(world, SwitchConst::MAGNET_GRAB_SE, SwitchConst::MAGNET_GRAB_SE_VOLUME);
    // Matching on the base type means a new component that drives metal is removed too, once it
    // derives from MagnetReleased.
    for (const auto& component : target->components())
        if (dynamic_cast<Rigidbody*>(component.get()) || dynamic_cast<MagnetReleased*>(component.get()))
            world.Destroy(*component);
    if (rules.giveMagnetter && !target->GetComponent<Magnetter>()) target->AddComponent<Magnetter>();
    // Leaves after the Magnetter is given, so a spared bomb still grabs in turn.
    if (rules.spareBombs && target->CompareTag(Tag::Bomb)) co_return;
    if (auto layer = world.layers().IndexOf(LayerName::IgnoreRaycast)) target->SetLayer(*layer);
}

}  // namespace ew::MagnetGrab
