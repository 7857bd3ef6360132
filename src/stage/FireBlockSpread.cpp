/*
 * Makes a block burn, widens its trigger volume and passes the fire to spread blocks that enter
 * it. Start takes the trigger box, its starting size and the tap manager, which the other methods
 * use. SetFireFlg lights the block once, and from then on Update grows the box until the shorter
 * time has passed. OnTriggerEnter starts a delayed PassFire for each spread block it meets.
 */
#include "stage/FireBlockSpread.h"

#include <algorithm>
#include <vector>

#include "classic/TapManager.h"
#include "foundation/Tags.h"
#include "platform/core/GameObject.h"
#include "platform/core/World.h"
#include "platform/physics/BoxCollider.h"
#include "platform/render/ParticleSystem.h"
#include "stage/StageConst.h"
#include "stage/StageSound.h"

namespace ew {

namespace {

// The clamp matters in the last growing frame, when the elapsed time has already passed one of the
// limits: the size stops at its end value instead of overshooting.
float Lerp(float from, float to, float t) {
    return from + (to - from) * std::clamp(t, 0.0f, 1.0f);
}

}  // namespace

void FireBlockSpread::DescribeFields(FieldList<FireBlockSpread>& f) {
    f.Field("time", &FireBlockSpread::time)
        .Field("endWidth", &FireBlockSpread::endWidth)
        .Field("time2", &FireBlockSpread::time2)
        .Field("endHeight", &FireBlockSpread::endHeight)
        .Field("effectFire3", &FireBlockSpread::effectFire3)
        .Field("countup", &FireBlockSpread::countup)
        .Field("isFire", &FireBlockSpread::isFire)
        .Field("growing", &FireBlockSpread::growing);
}

void FireBlockSpread::Start() {
    // 1.
    effect_.Take(world(), effectFire3);
    // Only the first trigger box is resized; a solid box on the same object keeps its size.
    for (BoxCollider* box : gameObject().GetComponents<BoxCollider>())
        if (box->isTrigger) {
            colliders = box;
            break;
        }
    if (BoxCollider* box = colliders.Get()) {
        startWidth = box->size.x;
        startHeight = box->size.y;
    }
    tapManegerScript = world().FindObjectOfType<TapManager>();
    // 2. Growth needs both times.
    growing = true;
    // Update divides by both times, so growth must stay off when either is 0 or less.
    if (time <= 0) {
        SetSize(endWidth, startHeight);
        growing = false;
    } else if (time2 <= 0) {
        SetSize(startWidth, endHeight);
        growing = false;
    }
}

void FireBlockSpread::SetSize(float width, float height) {
    if (BoxCollider* box = colliders.Get()) box->size = Vec3(width, height, box->size.z);
}

void FireBlockSpread::SetFireFlg() {
    // 3.
    if (isFire) return;
    isFire = true;
    PlayStageSE(world(), StageConst::BURN_SE, StageConst::BURN_SE_VOLUME);
    // Each copy's emitters are sized to this block; the template is shared by every block.
    const float radius = transform().localScale().x * 0.5f;
    const Prefab* fire = effect_.Get();
    if (!fire) return;
    GameObject& copy = world().Instantiate(*fire, transform().position() + Vec3(0, 0, kEffectOffsetZ),
                                           EulerToQuat({-90, 0, 0}), &transform());
    // At most the first two children are resized, and a copy with fewer is fine. A block with an x
    // scale of 2 gets a radius of 1.
    for (std::size_t i = 0; i < 2 && i < copy.transform().childCount(); ++i)
        if (auto* emitter = copy.transform().GetChild(i)->gameObject().GetComponent<ParticleSystem>())
            emitter->shapeRadius = radius;
}

void FireBlockSpread::CatchFire(std::optional<Vec3>) {
    SetFireFlg();
}

void FireBlockSpread::Update() {
    // 4.
    if (!growing || !isFire) return;
    countup += world().time().deltaTime();
    if (countup > time) {
        SetSize(endWidth, colliders ? colliders->size.y : 0);
        growing = false;
    }
    if (countup > time2) {
        SetSize(colliders ? colliders->size.x : 0, endHeight);
        growing = false;
    }
    // This also runs in the frame that ends growth. With `time` 1, `time2` 2, width 1 to 3 and
    // height 1 to 5, a count of 1.02 sets the width to 3 and the height to 1 + 4 × 0.51 = 3.04,
    // where it stays.
    SetSize(Lerp(startWidth, endWidth, countup / time), Lerp(startHeight, endHeight, countup / time2));
}

void FireBlockSpread::OnTriggerEnter(Collider& other) {
    // 5. Whether or not this block burns.
    if (other.gameObject().CompareTag(Tag::FireBlockSpread)) StartSequence(PassFire(&other.gameObject()));
}

// Takes a handle, not a pointer, because the other block may be destroyed during the wait.
Task FireBlockSpread::PassFire(Handle<GameObject> other) {
    co_await Seconds(kSpreadDelay);
    GameObject* target = other.Get();
    if (!target || target->destroyPending()) co_return;
    // Lit before the dispatch; should that reach CatchFire as well, the `isFire` check keeps the
    // sound and flame from coming twice.
    if (auto* block = target->GetComponent<FireBlockSpread>()) block->SetFireFlg();
    if (TapManager* taps = tapManegerScript.Get()) taps->TapObjCheck(*target, target->tag, std::nullopt);
}

}  // namespace ew
