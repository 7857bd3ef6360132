#pragma once
// The base of every enemy kind's component: the parts of the enemy skeleton that all kinds run the
// same way. A kind derives from it, runs its own physics step from these pieces, declares its own
// fields after DescribeCommonFields, and registers itself in RegisterEnemyComponents:
//   - its animator and rigid body (taken when created) and its parent (taken when it starts);
//   - the extra gravity of EnemyBase, the ground probe 1 unit above its feet, the facing;
//   - death: the first contact or trigger with a tag that kills this kind sets _isDie (a dead
//     enemy is not tested again); ReplaceByRagdoll then removes it and leaves its ragdoll, which
//     loads with the stage (a field's template), so it appears in that very step;
//   - the footstep hook of the walking clips ("PlayWalkStepSE"), which plays nothing unless the
//     kind overrides it;
//   - the pieces several kinds' attacks are made of: holding the body still for a wind-up and
//     letting it move again, a box-cast sighting, the sight range read from stageLayer, and
//     spawning a template under the enemy's parent.
#include <initializer_list>
#include <optional>
#include <string>
#include <string_view>

#include "enemies/EnemyBase.h"
#include "platform/anim/AnimationEventTarget.h"
#include "platform/assets/PrefabTemplate.h"
#include "platform/core/Component.h"
#include "platform/core/ComponentRegistry.h"
#include "platform/core/Object.h"
#include "platform/core/SceneFile.h"
#include "platform/core/Task.h"

namespace ew {

class Animator;
class GameObject;
class Rigidbody;
class Transform;

class EnemyKind : public Component, public AnimationEventTarget {
public:
    // Stage data of every kind.
    AssetRef enemyRagdoll;  // prefab that replaces the enemy when it dies
    LayerMask stageLayer;   // the layers of the stage's walls and floors
    bool _canMove = true;   // walks (or flies); when false it stays in place

    bool IsDie() const { return _isDie; }

    // Removes targetEnemy and leaves a copy of ragdoll (if any) at pos with the given rotation under
    // parent.
    void RagdollCreate(GameObject& targetEnemy, const Prefab* ragdoll, const Vec3& pos, Transform* parent,
                       const Quat& rotation = Quat(1, 0, 0, 0));
    virtual void PlayWalkStepSE() {}

    void Awake() override;
    void Start() override;
    void OnCollisionEnter(const Collision& collision) override;
    void OnTriggerEnter(Collider& other) override;
    bool OnAnimationEvent(const std::string& function, const AnimationEventArg& arg) override;

protected:
    template <class T>
    requires std::is_base_of_v<EnemyKind, T>
    static void DescribeCommonFields(FieldList<T>& f) {
        f.Field("enemyRagdoll", &EnemyKind::enemyRagdoll)
            .Field("stageLayer", &EnemyKind::stageLayer)
            .Field("_canMove", &EnemyKind::_canMove)
            .Field("_isDie", &EnemyKind::_isDie);
    }

    enum class ContactKind { Collision, Trigger };
    // Whether a contact of that kind with an object of that tag kills this kind: "Trap" unless the
    // kind says otherwise.
    virtual bool DiesBy(std::string_view tag, ContactKind kind) const;

    // Sets _isDie (once) and calls OnDied; the contact handlers call it for a tag that kills.
    void Die();
    // Called once, in the contact that killed the enemy.
    virtual void OnDied() {}

    void AddExtraGravity();
    // The ground probe of EnemyBase from 1 unit above the enemy's position.
    bool Grounded();
    // Turns the enemy to a yaw (degrees about the vertical axis) and keeps it as _angle.
    void Face(float yawDegrees);
    // While _isDie: leaves the ragdoll (once) and returns true; the caller does nothing else.
    bool ReplaceByRagdoll(const Quat& rotation = Quat(1, 0, 0, 0));
    // A wind-up holds the body completely still; afterwards it moves in x and y again.
    void FreezeBody();
    void StandFree();
    // The first collider a box cast from origin meets on every layer but ignore-raycast, when its
    // object carries one of the tags: that object's position. The box turns with the enemy.
    std::optional<Vec3> Sighting(const Vec3& origin, const Vec3& halfExtents, const Vec3& direction,
                                 float reach, std::initializer_list<std::string_view> tags);
    // The sight range of the kinds that look "as far as the stage mask": its bits read as a number
    // of units.
    float StageMaskReach() const;
    // A copy of the template at pos under the enemy's parent (in the template's own rotation
    // unless one is given); nullptr while the template is not loaded.
    GameObject* Spawn(const Prefab* prefab, const Vec3& pos,
                      const std::optional<Quat>& rotation = std::nullopt);
    float StepSeconds();
    // Whether a timer counted down by StepSeconds has run out: at 0 or below, within the rounding
    // that summing steps of 1/60 s in a float leaves (so that 2 s are 120 steps, not 121).
    static bool RunOut(float timeleft) { return timeleft <= kTimerRounding; }
    static constexpr float kTimerRounding = 1e-4f;

    void SetBool(const char* name, bool value);
    void SetTrigger(const char* name);
    PhysicsWorld* Physics();
    Transform* ParentTransform() const;  // of _parent; nullptr at the top of the scene

    Handle<Animator> _animator;
    Handle<Rigidbody> _rbody;
    Quat _angle{1, 0, 0, 0};
    Handle<GameObject> _parent;
    bool _isDie = false;

private:
    Task RagdollWhenLoaded(Vec3 pos, Quat rotation);

    PrefabTemplate ragdoll_;
    bool ragdollPlaced_ = false;
};

}  // namespace ew
