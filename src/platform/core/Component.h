#pragma once
// Behaviour attached to a GameObject. The World calls the lifecycle hooks in the documented order:
//   Awake -> OnEnable -> Start (before the first FixedUpdate or Update) -> FixedUpdate / Update /
//   LateUpdate each frame -> OnDisable -> OnDestroy.
#include <string>

#include "platform/core/Object.h"
#include "platform/core/Task.h"

namespace ew {

class GameObject;
class Transform;
class World;
class Collider;
struct Collision;

class Component : public Object {
public:
    Component() = default;
    ~Component() override = default;

    GameObject& gameObject() const { return *gameObject_; }
    Transform& transform() const;
    World& world() const;

    // The registered type name (as written in scene files).
    const std::string& TypeName() const { return *typeName_; }

    // Disabled components get no per-frame calls and no sequences stop; OnDisable/OnEnable fire.
    bool enabled() const { return enabled_; }
    void SetEnabled(bool enabled);
    // Enabled and on an object that is active in the hierarchy.
    bool isActiveAndEnabled() const;

    // Starts a timed sequence owned by this component. It runs at once up to its first wait and
    // ends early when this component's object is destroyed or deactivated.
    void StartSequence(Task task);
    // Ends every sequence this component owns.
    void StopAllSequences();

    // Lifecycle hooks.
    virtual void Awake() {}
    virtual void OnEnable() {}
    virtual void Start() {}
    virtual void FixedUpdate() {}
    virtual void Update() {}
    virtual void LateUpdate() {}
    virtual void OnDisable() {}
    virtual void OnDestroy() {}

    // Contact hooks, called after each physics step.
    virtual void OnCollisionEnter(const Collision&) {}
    virtual void OnCollisionStay(const Collision&) {}
    virtual void OnCollisionExit(const Collision&) {}
    virtual void OnTriggerEnter(Collider&) {}
    virtual void OnTriggerStay(Collider&) {}
    virtual void OnTriggerExit(Collider&) {}

private:
    friend class GameObject;
    friend class World;

    GameObject* gameObject_ = nullptr;
    const std::string* typeName_ = nullptr;
    bool enabled_ = true;
    bool awoken_ = false;
    bool started_ = false;
    bool enabledCalled_ = false;  // OnEnable delivered and not yet matched by OnDisable
    bool destroying_ = false;
};

}  // namespace ew
