#pragma once
// Plays an AnimatorController on the Transforms below its object. Clip channels address nodes by
// their path of names from this object ("" is the object itself; a path that starts with the
// object's own name also matches from the object); nodes that are missing are skipped. The
// AnimatorSystem evaluates every enabled Animator once per frame after Update and the timed
// sequences, before LateUpdate, with the frame's scaled time (a time scale of 0 freezes it), so
// LateUpdate sees the pose of this frame and parameters set in Update act in the same frame.
//
// Each evaluation writes every property that any clip of the controller animates: the playing
// state's value, or the node's value from when it was bound (Setup or Rebind) where the state's
// clip has no channel for it. Animation events call OnAnimationEvent on the enabled components of
// the same object that implement AnimationEventTarget, after the pose is applied.
//
// With the fields set in data ("controller": an "animator" asset key, "clips": "anim-gltf" keys)
// the Animator loads them from the AssetCatalogue when it starts and plays once they arrive;
// parameters set and states played before that are applied on arrival. Setup does the same from
// code. Keeps its state while disabled.
#include <cstdint>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "platform/anim/AnimationClipSet.h"
#include "platform/anim/AnimatorController.h"
#include "platform/anim/AnimatorStateInfo.h"
#include "platform/anim/AnimatorStateMachine.h"
#include "platform/assets/AssetRequest.h"
#include "platform/core/Component.h"
#include "platform/core/ComponentRegistry.h"
#include "platform/core/GameObject.h"

namespace ew {

class AnimatorSystem;

class Animator : public Component {
public:
    AssetRef controllerKey;
    std::vector<AssetRef> clipKeys;
    float speed = 1;  // playback speed of every state (0 pauses it)

    static void DescribeFields(FieldList<Animator>& f) {
        f.Field("controller", &Animator::controllerKey)
            .Field("clips", &Animator::clipKeys)
            .Field("speed", &Animator::speed);
    }

    // Starts playing the controller's default state with default parameters. A state's clip is the
    // first clip of its name among the sets, in order.
    void Setup(std::shared_ptr<const AnimatorController> controller,
               std::vector<std::shared_ptr<const AnimationClipSet>> clipSets);
    void Setup(std::shared_ptr<const AnimatorController> controller, std::vector<AnimationClip> clips);
    bool IsReady() const { return machine_.ready(); }

    // Parameters by name. An unknown name, or one of another type, is ignored and logged once per name.
    void SetBool(std::string_view name, bool value);
    bool GetBool(std::string_view name) const;
    void SetTrigger(std::string_view name);
    void ResetTrigger(std::string_view name);
    // How often SetTrigger was called with the name since the Animator was made (wrapping round).
    // A trigger is used up by the transition it fires, so this is how an onlooker (a network view)
    // sees that one was set in between.
    std::uint32_t TriggerCount(std::string_view name) const;
    void SetFloat(std::string_view name, float value);
    float GetFloat(std::string_view name) const;
    void SetInteger(std::string_view name, int value);
    int GetInteger(std::string_view name) const;

    // The playing state; during a cross-fade the one being faded out.
    AnimatorStateInfo GetCurrentStateInfo() const;
    // The state being faded to; empty (index -1) without a cross-fade.
    AnimatorStateInfo GetNextStateInfo() const;
    // The state to judge progress on, e.g. whether an attack just triggered has played out
    // (normalised time above 1): the state a transition that already holds leads to, at time 0
    // (a trigger set since the latest evaluation); during a cross-fade the state faded to, unless
    // the fade began at its source's exit time, when the source that played out is kept until the
    // fade ends; otherwise the playing state. GetCurrentStateInfo would report a looping state
    // being faded out, long past 1.
    AnimatorStateInfo GetActiveStateInfo() const;
    bool IsInTransition() const { return machine_.ready() && machine_.next() != nullptr; }
    // Switches to the state at once, from its start. An unknown name is logged once.
    void Play(std::string_view state);
    // Cross-fades to the state from its start over duration seconds.
    void CrossFade(std::string_view state, float duration);

    // Finds the animated nodes again and takes their current values as the unanimated ones; call
    // it after the hierarchy below the object changed.
    void Rebind();
    // One evaluation step of dt seconds (scaled game time); the AnimatorSystem calls it.
    void Evaluate(float dt);

    void Start() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    struct Binding {
        std::string path;
        Handle<GameObject> target;
        Vec3 restPosition{0};
        Quat restRotation{1, 0, 0, 0};
        Vec3 restScale{1};
        bool position = false, rotation = false, scale = false;  // animated by some clip
    };
    struct NodePose {
        Vec3 position{0};
        Quat rotation{1, 0, 0, 0};
        Vec3 scale{1};
    };
    struct ChannelRef {
        const AnimationChannel* channel;
        std::size_t binding;
    };

    template <class Fn>
    void WhenReady(Fn fn);
    int Parameter(std::string_view name, AnimatorParameterType type, bool triggerAlso = false) const;
    int State(std::string_view name) const;
    void Warn(const std::string& key, const std::string& text) const;
    void PollLoads();
    std::size_t BindingFor(const std::string& path, AnimatedProperty property);
    Transform* Resolve(const std::string& path) const;
    void SamplePose(const StatePlayback& p, std::vector<NodePose>& out) const;
    void ApplyPose();
    void Dispatch(const std::vector<AnimationEvent>& events);

    std::shared_ptr<const AnimatorController> controller_;
    std::vector<std::shared_ptr<const AnimationClipSet>> clipSets_;
    AnimatorStateMachine machine_;
    std::vector<Binding> bindings_;
    std::vector<std::vector<ChannelRef>> stateChannels_;  // per state
    std::vector<NodePose> pose_, poseNext_, lastPose_, frozen_;
    std::vector<AnimationEvent> fired_;
    std::vector<std::function<void()>> beforeReady_;  // calls made before the controller arrived

    AssetRequest<AnimatorController> controllerRequest_;
    std::vector<AssetRequest<AnimationClipSet>> clipRequests_;
    bool loading_ = false;

    AnimatorSystem* system_ = nullptr;
    mutable std::set<std::string, std::less<>> warned_;
    std::map<std::string, std::uint32_t, std::less<>> triggerCounts_;
};

}  // namespace ew
