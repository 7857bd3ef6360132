#pragma once
// Small components the scenes attach for decoration and housekeeping; their numbers come from the
// scenes. ManualAnimation waves the shown character's hand when its panel opens; AllClear keeps
// the all-clear character casting; RotAmimation spins an object about its local back (rot) or
// forward axis; RandomRotation pushes a body once at start so it tumbles; ScrollController builds
// the rows 0..stageNo from a row template and then hides its hierarchy's root; DestroyObj removes
// its object after DestroyTime seconds; IgnoreUiHitWhenInactive answers the UI hit test with the
// object's active state. ClearUIAnimation, LockClear and Stage carry no behaviour: scenes keep
// them as markers (Stage holds a list of objects for the scene).
#include <cstdint>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/ComponentRegistry.h"
#include "platform/core/GameObject.h"
#include "platform/core/Math.h"

namespace ew {

class Animator;
class Rigidbody;

class ManualAnimation : public Component {
public:
    static constexpr const char* kWaveHand = "Wave Hand";
    static void DescribeFields(FieldList<ManualAnimation>&) {}
    void OnEnable() override;
};

class AllClear : public Component {
public:
    static constexpr const char* kCastSpell = "Cast Spell 02";
    static void DescribeFields(FieldList<AllClear>&) {}
    void Start() override;
    void Update() override;

private:
    Animator* animator_ = nullptr;
};

class RotAmimation : public Component {
public:
    bool rot = true;
    float speed = 0;  // degrees per second
    static void DescribeFields(FieldList<RotAmimation>& f) {
        f.Field("rot", &RotAmimation::rot).Field("speed", &RotAmimation::speed);
    }
    void Update() override;
};

class RandomRotation : public Component {
public:
    float m_power = 0;
    float m_offsetRange = 2.0f;
    static void DescribeFields(FieldList<RandomRotation>& f) {
        f.Field("m_power", &RandomRotation::m_power).Field("m_offsetRange", &RandomRotation::m_offsetRange);
    }
    void Awake() override;
    void Start() override;

private:
    Rigidbody* body_ = nullptr;
};

class ScrollController : public Component {
public:
    Handle<GameObject> rowTemplate;
    int stageNo = 0;  // a 16-bit count in the scenes: rows 0..stageNo
    static void DescribeFields(FieldList<ScrollController>& f) {
        f.Field("rowTemplate", &ScrollController::rowTemplate).Field("stageNo", &ScrollController::stageNo);
    }
    void Awake() override;
};

class IgnoreUiHitWhenInactive : public Component {
public:
    static void DescribeFields(FieldList<IgnoreUiHitWhenInactive>&) {}
    bool IsRaycastLocationValid(Vec2 screenPoint) const;
};

class DestroyObj : public Component {
public:
    float DestroyTime = 0;
    static void DescribeFields(FieldList<DestroyObj>& f) { f.Field("DestroyTime", &DestroyObj::DestroyTime); }
    void Start() override;
    void DestroyMe();

private:
    Task DestroyLater();
};

class ClearUIAnimation : public Component {
public:
    static void DescribeFields(FieldList<ClearUIAnimation>&) {}
};

class LockClear : public Component {
public:
    static void DescribeFields(FieldList<LockClear>&) {}
};

class Stage : public Component {
public:
    std::vector<Handle<GameObject>> stageArr2;
    static void DescribeFields(FieldList<Stage>& f) { f.Field("stageArr2", &Stage::stageArr2); }
};

}  // namespace ew
