/*
 * Swings a cage door open once, on request. DoorOpen plays the sound, switches off the door's
 * colliders and starts a tween; the tween's completion marks the cage open, restores the colliders
 * and changes the cage's layer. _tween covers the time of the swing and isOpen the time after it,
 * and together they turn away repeated calls.
 */
#include "stage/Birdcage.h"

#include "foundation/LayerNames.h"
#include "platform/core/GameObject.h"
#include "platform/core/Layers.h"
#include "platform/core/World.h"
#include "platform/physics/Collider.h"
#include "platform/tween/TweenManager.h"
#include "stage/StageConst.h"
#include "stage/StageSound.h"

namespace ew {

void Birdcage::DescribeFields(FieldList<Birdcage>& f) {
    f.Field("door", &Birdcage::door).Field("isOpen", &Birdcage::isOpen);
}

void Birdcage::DoorOpen() {
    GameObject* d = door.Get();
    auto* tweens = world().GetSystem<TweenManager>();
    // A second call while the door swings or stands open changes nothing.
    if (!d || !tweens || _tween.IsActive() || isOpen) return;
    PlayStageSE(world(), StageConst::CAGE_OPEN_SE, StageConst::CAGE_OPEN_SE_VOLUME);
    // Only colliders that are enabled now are switched off and remembered, so one that was already
    // off stays off after the swing.
    for (Collider* c : d->GetComponentsInChildren<Collider>())
        if (c->enabled()) {
            c->SetEnabled(false);
            swingOff_.emplace_back(c);
        }
    // The callback holds a handle and not a plain pointer, because the cage may be gone by the
    // time the tween completes.
    _tween = tweens->LocalRotate(d->transform(), Vec3(-90, 0, 180), kDoorSeconds)
                 .OnComplete([self = Handle<Birdcage>(this)] {
                     Birdcage* cage = self.Get();
                     if (!cage) return;
                     cage->isOpen = true;
                     for (const Handle<Collider>& c : cage->swingOff_)
                         if (Collider* collider = c.Get()) collider->SetEnabled(true);
                     // Handles are checked one by one above, since a collider may have been
                     // removed during the swing; the list is then emptied.
                     cage->swingOff_.clear();
                     // If the project has no layer of this name, the cage keeps the layer it had.
                     if (auto layer = cage->world().layers().IndexOf(LayerName::Stage))
                         cage->gameObject().SetLayer(*layer);
                 });
}

void Birdcage::OnDestroy() {
    // A swing still running stops with the cage (a no-op once the tween system is gone).
    _tween.Kill();
}

}  // namespace ew
