#pragma once
// A spreading fire block (tag "FireBlockSpread"). Its box volume (a trigger BoxCollider on the
// object, flagged meetsStatic so that it meets the static blocks beside it) grows once the block
// burns: x from its start size to endWidth over `time`, y to endHeight over `time2`; growth ends in
// the frame the shorter time passes, the other size stays where it stood. A time of 0 sets that
// size at the start and leaves growth off. Any spread block that enters the volume catches fire
// 0.2 s later through the tap dispatch (which tints it and removes it), unless this block has
// gone by then. Unburnt spread blocks must therefore not overlap each other's volumes.
#include <optional>

#include "foundation/FireTarget.h"
#include "platform/assets/PrefabTemplate.h"
#include "platform/core/Component.h"
#include "platform/core/ComponentRegistry.h"
#include "platform/core/Object.h"
#include "stage/StageFields.h"

namespace ew {

class BoxCollider;
class TapManager;

class FireBlockSpread : public Component, public FireTarget {
public:
    static constexpr float kSpreadDelay = 0.2f;
    static constexpr float kEffectOffsetZ = -0.9f;

    // Stage data.
    StageSeconds time{1};
    float endWidth = 1;
    StageSeconds time2{1};
    float endHeight = 1;
    AssetRef effectFire3;

    // State.
    float startWidth = 0;
    float startHeight = 0;
    float countup = 0;
    bool isFire = false;
    bool growing = false;  // per-frame growth is on
    Handle<BoxCollider> colliders;
    Handle<TapManager> tapManegerScript;

    void SetFireFlg();
    void CatchFire(std::optional<Vec3> tapPoint) override;

    static void DescribeFields(FieldList<FireBlockSpread>& f);

    void Start() override;
    void Update() override;
    void OnTriggerEnter(Collider& other) override;

private:
    Task PassFire(Handle<GameObject> other);
    void SetSize(float width, float height);

    PrefabTemplate effect_;
};

}  // namespace ew
