/*
 * Carries the walker by parenting it to the platform for the length of one tween. Start works out
 * the two end heights that OnTriggerEnter picks between; OnTriggerEnter attaches the walker,
 * switches the layer and calls Ride, and the completed tween calls Change, which undoes both.
 * rider_ and the two flags hold the state of the ride between those calls.
 */
#include "stage/Lift.h"

#include "classic/PlayerManager.h"
#include "foundation/LayerNames.h"
#include "foundation/Tags.h"
#include "platform/core/GameObject.h"
#include "platform/core/Layers.h"
#include "platform/core/World.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Rigidbody.h"
#include "platform/tween/TweenManager.h"
#include "stage/MoverConst.h"

namespace ew {

namespace {

void SetLiftLayer(GameObject& object, std::string_view layer) {
    // A layer name the world doesn't know leaves the object on the layer it has.
    if (auto index = object.world().layers().IndexOf(layer)) object.SetLayer(*index);
}

}  // namespace

void Lift::DescribeFields(FieldList<Lift>& f) {
    f.Field("topPos", &Lift::topPos)
        .Field("underPos", &Lift::underPos)
        .Field("forTopFlg", &Lift::forTopFlg)
        .Field("forUnderFlg", &Lift::forUnderFlg)
        .Field("rootObj", &Lift::rootObj);
}

void Lift::Start() {
    // 1. A platform without a shaft beside it has nowhere to ride: both ends stay where it stands.
    const Transform* parent = transform().parent();
    // The first child may be the platform itself, which must not be measured as its own shaft.
    const Transform* shaft = parent && parent->childCount() > 0 ? parent->GetChild(0) : nullptr;
    if (shaft && shaft != &transform()) {
        // Half the shaft less half a unit: a shaft scaled to 5 gives 5 * 0.5 - 0.5 = 2, so the
        // ends are 2 and -2.
        topPos = shaft->localScale().y * 0.5f - 0.5f;
        underPos = -topPos;
    } else {
        topPos = underPos = transform().localPosition().y;
    }
    rootObj = &transform().root()->gameObject();
}

void Lift::OnTriggerEnter(Collider& other) {
    // 2.
    Rigidbody* body = other.attachedRigidbody();
    // The collider may sit on a child of the walker; the object with the rigid body is the one to
    // test and to parent.
    GameObject& walker = body ? body->gameObject() : other.gameObject();
    if (walker.tag != Tag::PlayerBody) return;
    if (auto* player = walker.GetComponent<PlayerManager>()) player->PlayLiftVoice();
    walker.transform().SetParent(&transform());
    rider_ = &walker;
    SetLiftLayer(gameObject(), LayerName::Default);
    // 3.
    if (transform().localPosition().y != topPos) {
        forTopFlg = true;
        forUnderFlg = false;
        Ride(topPos);
    } else {
        forUnderFlg = true;
        forTopFlg = false;
        Ride(underPos);
    }
}

void Lift::Ride(float toLocalY) {
    auto* tweens = world().GetSystem<TweenManager>();
    if (!tweens) return;
    // A new ride replaces one under way, so two never pull the platform at once.
    _tween.Kill();
    // The callback holds a handle, not a bare pointer, so a lift that no longer exists is not
    // called.
    _tween = tweens->LocalMoveY(transform(), toLocalY, MoverConst::LIFT_RIDE_SECONDS)
                 .SetEase(Ease::OutQuad)
                 .SetLink(gameObject())
                 .OnComplete([self = Handle<Lift>(this)] {
                     if (Lift* lift = self.Get()) lift->Change();
                 });
}

void Lift::Change() {
    // 4.
    GameObject* walker = rider_.Get();
    // A walker that something else took as its child during the ride keeps that parent. Where the
    // lift is its own root, the walker goes to the scene's top level, since handing it to that
    // root would leave it on the platform.
    GameObject* root = rootObj.Get();
    if (walker && walker->transform().parent() == &transform())
        walker->transform().SetParent(root && root != &gameObject() ? &root->transform() : nullptr);
    rider_ = nullptr;
    SetLiftLayer(gameObject(), LayerName::Stage);
    forTopFlg = false;
    forUnderFlg = false;
}

void Lift::OnDisable() {
    // 5. A no-op once the tween system is gone.
    _tween.Kill();
}

}  // namespace ew
