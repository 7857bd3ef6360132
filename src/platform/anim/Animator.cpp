/*
 * Drives node transforms from a state machine. Setup matches clips to the controller's states,
 * resets the machine and binds channels to nodes; Start and PollLoads reach the same Setup through
 * asset requests. Evaluate then advances the machine, samples and blends poses, writes them to the
 * nodes and finally dispatches the events that were passed. Setters and state changes made before
 * the machine is ready wait in a queue that Setup replays. The machine's state indices also index
 * stateChannels_, and the pose arrays run parallel to bindings_, so these have to be rebuilt
 * together.
 */
#include "platform/anim/Animator.h"

#include <algorithm>
#include <utility>

#include "platform/anim/AnimationEventTarget.h"
#include "platform/anim/AnimatorSystem.h"
#include "platform/assets/AssetCatalogue.h"
#include "platform/core/World.h"

namespace ew {

namespace {


// Keeps a loaded asset alive for as long as the pointer is held.
template <class T>
std::shared_ptr<const T> Hold(const AssetHandle<T>& handle) {
    // The returned pointer shares ownership of a copy of the handle but points at the asset, so
    // the handle lives until the last user lets go.
    auto owner = std::make_shared<AssetHandle<T>>(handle);
    return std::shared_ptr<const T>(owner, owner->Get());
}

}  // namespace

// --- setup -------------------------------------------------------------------------------------

void Animator::Setup(std::shared_ptr<const AnimatorController> controller,
                     std::vector<std::shared_ptr<const AnimationClipSet>> clipSets) {
    controller_ = std::move(controller);
    // Motions and channel references hold raw pointers into these sets, so the sets must stay here
    // as long as the machine uses them.
    clipSets_ = std::move(clipSets);
    // Stops Evaluate from polling a load still under way, so a Setup from code is not replaced
    // when the assets arrive.
    loading_ = false;
    if (!controller_) return;
    std::vector<StateMotion> motions;
    for (const AnimatorState& state : controller_->states) {
        StateMotion m;
        for (const auto& set : clipSets_)
            if (set && !m.clip) m.clip = set->Find(state.clip);
        if (!m.clip && !state.clip.empty())
            Warn("clip:" + state.clip, "no clip '" + state.clip + "' for the state '" + state.name + "'");
        if (m.clip && m.clip->length > 0) m.length = m.clip->length;
        // The state's own loop setting wins; without one the clip decides, and a state without a
        // clip does not loop.
        m.loop = state.loop.value_or(m.clip ? m.clip->loop : false);
        if (m.clip) m.events = m.clip->events;
        // Events in the controller are listed by clip name, so two states that share a clip both
        // receive them.
        if (auto it = controller_->events.find(state.clip); it != controller_->events.end())
            m.events.insert(m.events.end(), it->second.begin(), it->second.end());
        // An event exactly at the motion's length is kept; only later ones are dropped, with a
        // warning.
        std::erase_if(m.events, [&](const AnimationEvent& e) {
            if (e.time <= m.length) return false;
            Warn("late:" + state.clip + ":" + e.function,
                 "the event '" + e.function + "' lies past the end of the clip '" + state.clip + "'");
            return true;
        });
        // The stable sort keeps the order of events with equal times: the clip's own come before
        // those added by the controller.
        std::stable_sort(m.events.begin(), m.events.end(),
                         [](const AnimationEvent& a, const AnimationEvent& b) { return a.time < b.time; });
        motions.push_back(std::move(m));
    }
    // One motion was pushed per state, in the controller's order, so a state index finds its
    // motion directly.
    machine_.Reset(controller_, std::move(motions));
    Rebind();
    // Replayed last, because the calls look up parameters and states in the machine that was just
    // reset, and a cross-fade may copy the pose that Rebind has just filled. The queue is emptied
    // first, so each call runs once.
    for (auto& call : std::exchange(beforeReady_, {})) call();
}

void Animator::Setup(std::shared_ptr<const AnimatorController> controller, std::vector<AnimationClip> clips) {
    // Wraps loose clips in a single set, so both ways of setting up share the same matching and
    // ownership.
    auto set = std::make_shared<AnimationClipSet>();
    set->clips = std::move(clips);
    Setup(std::move(controller), {std::shared_ptr<const AnimationClipSet>(std::move(set))});
}

void Animator::Start() {
    // A Setup made from code before Start takes precedence over the keys set in data.
    if (machine_.ready() || loading_ || controllerKey.empty()) return;
    auto* catalogue = world().GetSystem<AssetCatalogue>();
    if (!catalogue) {
        Warn("catalogue", "no asset catalogue to load '" + controllerKey.key + "' from");
        return;
    }
    controllerRequest_ = catalogue->LoadAsset<AnimatorController>(controllerKey.key);
    clipRequests_.clear();
    for (const AssetRef& key : clipKeys)
        if (!key.empty()) clipRequests_.push_back(catalogue->LoadAsset<AnimationClipSet>(key.key));
    loading_ = true;
}

// Called from Evaluate, so a load is completed only while the Animator is being evaluated. It does
// nothing until the controller and every clip set are done, whether they succeeded or not.
void Animator::PollLoads() {
    if (!controllerRequest_.IsDone()) return;
    for (const auto& r : clipRequests_)
        if (!r.IsDone()) return;
    loading_ = false;
    // Failures are collected rather than returned at once, so one attempt reports every asset that
    // did not load.
    bool failed = false;
    if (!controllerRequest_.Succeeded()) {
        Warn("load:" + controllerRequest_.key(), controllerRequest_.error());
        failed = true;
    }
    for (const auto& r : clipRequests_)
        if (!r.Succeeded()) {
            Warn("load:" + r.key(), r.error());
            failed = true;
        }
    std::vector<std::shared_ptr<const AnimationClipSet>> sets;
    for (const auto& r : clipRequests_) sets.push_back(Hold(r.result()));
    auto controller = Hold(controllerRequest_.result());
    // The requests can go now, since the held pointers keep their own copies of the handles.
    controllerRequest_ = {};
    clipRequests_.clear();
    // After a failure the machine stays unready: nothing plays, and the queued calls keep waiting
    // for a later Setup.
    if (!failed) Setup(std::move(controller), std::move(sets));
}

void Animator::OnEnable() {
    system_ = world().GetSystem<AnimatorSystem>();
    if (system_)
        system_->Add(*this);
    else
        Warn("system", "the world has no AnimatorSystem, so nothing plays");
}

void Animator::OnDisable() {
    if (system_) system_->Remove(*this);
}

// --- binding -----------------------------------------------------------------------------------

Transform* Animator::Resolve(const std::string& path) const {
    if (path.empty()) return &transform();
    if (Transform* t = transform().Find(path)) return t;
    const std::string& own = gameObject().name;
    if (path == own) return &transform();
    if (path.size() > own.size() && path.compare(0, own.size(), own) == 0 && path[own.size()] == '/')
        return transform().Find(std::string_view(path).substr(own.size() + 1));
    return nullptr;
}

// Keeps one binding per distinct path and marks the property as animated. It returns an index, not
// a reference, because adding further bindings may move the vector's storage.
std::size_t Animator::BindingFor(const std::string& path, AnimatedProperty property) {
    auto it =
        std::find_if(bindings_.begin(), bindings_.end(), [&](const Binding& b) { return b.path == path; });
    if (it == bindings_.end()) {
        Binding b;
        b.path = path;
        // An unresolved path still gets an entry, without a target, so later channels with that
        // path need no second search.
        if (Transform* t = Resolve(path)) {
            b.target = &t->gameObject();
            // The values at this moment become the rest pose, which SamplePose uses wherever a
            // state has no channel for the node.
            b.restPosition = t->localPosition();
            b.restRotation = t->localRotation();
            b.restScale = t->localScale();
        }
        bindings_.push_back(std::move(b));
        it = bindings_.end() - 1;
    }
    switch (property) {
        case AnimatedProperty::Translation:
            it->position = true;
            break;
        case AnimatedProperty::Rotation:
            it->rotation = true;
            break;
        case AnimatedProperty::Scale:
            it->scale = true;
            break;
    }
    return static_cast<std::size_t>(it - bindings_.begin());
}

void Animator::Rebind() {
    bindings_.clear();
    stateChannels_.clear();
    if (!machine_.ready()) return;
    const std::size_t states = machine_.controller().states.size();
    stateChannels_.resize(states);
    for (std::size_t s = 0; s < states; ++s) {
        const AnimationClip* clip = machine_.motion(static_cast<int>(s)).clip;
        if (!clip) continue;
        for (const AnimationChannel& ch : clip->channels) {
            const std::size_t b = BindingFor(ch.path, ch.property);
            // Channels of missing nodes are left out here, so no reference points at an entry that
            // is dropped below.
            if (bindings_[b].target) stateChannels_[s].push_back(ChannelRef{&ch, b});
        }
    }
    // Paths that are missing are dropped once the channels know where they go.
    std::vector<std::size_t> remap(bindings_.size());
    std::vector<Binding> kept;
    for (std::size_t i = 0; i < bindings_.size(); ++i) {
        // The new index is the number kept so far: for found, missing, found the map is 0, 1, 1,
        // so a channel on binding 2 moves to 1. The entry of a dropped binding is never looked up.
        remap[i] = kept.size();
        if (bindings_[i].target) kept.push_back(std::move(bindings_[i]));
    }
    bindings_ = std::move(kept);
    for (auto& list : stateChannels_)
        for (ChannelRef& ref : list) ref.binding = remap[ref.binding];
    // Both stored poses restart from the rest pose and match the new number of bindings; poses
    // from an earlier binding would no longer line up by index.
    lastPose_.assign(bindings_.size(), NodePose{});
    for (std::size_t i = 0; i < bindings_.size(); ++i)
        lastPose_[i] = NodePose{bindings_[i].restPosition, bindings_[i].restRotation, bindings_[i].restScale};
    frozen_ = lastPose_;
}

// --- evaluation --------------------------------------------------------------------------------

void Animator::Evaluate(float dt) {
    if (loading_) PollLoads();
    if (!machine_.ready()) return;
    fired_.clear();
    machine_.Advance(dt, speed, fired_);
    if (machine_.TakeInterrupted()) frozen_ = lastPose_;  // the pose applied last, one step behind
    ApplyPose();
    // The list is moved out before any handler runs, so a handler that causes another evaluation
    // cannot change the list being walked.
    if (!fired_.empty()) Dispatch(std::exchange(fired_, {}));
}

// Fills out with a whole pose for one state without touching any node, so two states can be
// sampled separately and then blended.
void Animator::SamplePose(const StatePlayback& p, std::vector<NodePose>& out) const {
    out.resize(bindings_.size());
    // Starting from the rest pose stops values of another state from lingering: if one state
    // raises an arm and the next has no channel for it, the arm goes back to rest.
    for (std::size_t i = 0; i < bindings_.size(); ++i)
        out[i] = NodePose{bindings_[i].restPosition, bindings_[i].restRotation, bindings_[i].restScale};
    const StateMotion& m = machine_.motion(p.state);
    const float t = m.LocalTime(p.time);
    for (const ChannelRef& ref : stateChannels_[static_cast<std::size_t>(p.state)]) {
        NodePose& node = out[ref.binding];
        switch (ref.channel->property) {
            case AnimatedProperty::Translation:
                node.position = ref.channel->SampleVec3(t);
                break;
            case AnimatedProperty::Rotation:
                node.rotation = ref.channel->SampleQuat(t);
                break;
            case AnimatedProperty::Scale:
                node.scale = ref.channel->SampleVec3(t);
                break;
        }
    }
}

void Animator::ApplyPose() {
    if (bindings_.empty()) return;
    // With a frozen source the fade starts from the stored pose instead of sampling the current
    // state.
    if (machine_.sourceFrozen())
        pose_ = frozen_;
    else
        SamplePose(machine_.current(), pose_);
    if (const StatePlayback* next = machine_.next()) {
        SamplePose(*next, poseNext_);
        // The weight is the share of the next state: moving from x = 2 to x = 0 at weight 0.25
        // gives 1.5.
        const float w = machine_.fadeWeight();
        for (std::size_t i = 0; i < pose_.size(); ++i) {
            pose_[i].position = glm::mix(pose_[i].position, poseNext_[i].position, w);
            pose_[i].rotation = glm::normalize(glm::slerp(pose_[i].rotation, poseNext_[i].rotation, w));
            pose_[i].scale = glm::mix(pose_[i].scale, poseNext_[i].scale, w);
        }
    }
    for (std::size_t i = 0; i < bindings_.size(); ++i) {
        GameObject* target = bindings_[i].target.Get();
        // The node may have been destroyed since it was bound; its slot stays, so the other
        // indices remain valid.
        if (!target) continue;
        Transform& t = target->transform();
        const NodePose& p = pose_[i];
        // Properties that no clip animates are not written, so other code may move a node whose
        // rotation alone is animated. Equal values are skipped to spare needless transform
        // updates.
        if (bindings_[i].position && t.localPosition() != p.position) t.SetLocalPosition(p.position);
        if (bindings_[i].rotation && t.localRotation() != p.rotation) t.SetLocalRotation(p.rotation);
        if (bindings_[i].scale && t.localScale() != p.scale) t.SetLocalScale(p.scale);
    }
    // Kept as the starting pose for a fade that interrupts another.
    lastPose_ = pose_;
}

void Animator::Dispatch(const std::vector<AnimationEvent>& events) {
    for (const AnimationEvent& e : events) {
        // Checked before every event because a handler may disable the Animator or its object; the
        // remaining events are then dropped, not postponed.
        if (!isActiveAndEnabled()) return;
        bool handled = false;
        for (AnimationEventTarget* target : gameObject().GetComponents<AnimationEventTarget>()) {
            const auto* component = dynamic_cast<const Component*>(target);
            if (component && !component->enabled()) continue;
            // The call stands left of the ||, so every enabled target receives the event even
            // after one has handled it.
            handled = target->OnAnimationEvent(e.function, e.arg) || handled;
        }
        if (!handled) Warn("event:" + e.function, "no component handles the event '" + e.function + "'");
    }
}

// --- parameters and states ---------------------------------------------------------------------

void Animator::Warn(const std::string& key, const std::string& text) const {
    // Inserting the key succeeds only the first time, which limits each key to one log line. The
    // set is not cleared by Setup, so a known warning stays silent with a new controller too.
    if (warned_.insert(key).second) world().Log("Animator '" + gameObject().name + "': " + text);
}

// Runs the call now, or queues it for Setup to replay in order. Queued calls outlive the caller's
// arguments, which is why the setters capture names as strings and not as views.
template <class Fn>
void Animator::WhenReady(Fn fn) {
    if (machine_.ready())
        fn();
    else
        beforeReady_.push_back(std::move(fn));
}

// Returns the parameter's index, or -1 if it cannot be used. Before the machine is ready that
// happens without a warning, so early getters simply give their defaults.
int Animator::Parameter(std::string_view name, AnimatorParameterType type, bool triggerAlso) const {
    if (!machine_.ready()) return -1;
    const int index = machine_.FindParameter(name);
    if (index < 0) {
        Warn("parameter:" + std::string(name), "no parameter '" + std::string(name) + "'");
        return -1;
    }
    const AnimatorParameterType actual =
        machine_.controller().parameters[static_cast<std::size_t>(index)].type;
    if (actual == type || (triggerAlso && actual == AnimatorParameterType::Trigger)) return index;
    // Shares its key with the unknown-name warning, so one name is logged once whichever problem
    // comes first.
    Warn("parameter:" + std::string(name), "the parameter '" + std::string(name) + "' is a " +
                                               ParameterTypeName(actual) + ", not a " +
                                               ParameterTypeName(type));
    return -1;
}

// Reads the controller without a check, so it may only be called once the machine is ready; Play
// and CrossFade ensure that through WhenReady.
int Animator::State(std::string_view name) const {
    const int index = machine_.controller().FindState(name);
    if (index < 0) Warn("state:" + std::string(name), "no state '" + std::string(name) + "'");
    return index;
}

void Animator::SetBool(std::string_view name, bool value) {
    WhenReady([this, n = std::string(name), value] {
        if (int i = Parameter(n, AnimatorParameterType::Bool); i >= 0) machine_.value(i).b = value;
    });
}

bool Animator::GetBool(std::string_view name) const {
    // Triggers are accepted here as well, so a caller can see whether one is still set; SetBool
    // does not accept them.
    const int i = Parameter(name, AnimatorParameterType::Bool, true);
    return i >= 0 && machine_.value(i).b;
}

void Animator::SetTrigger(std::string_view name) {
    auto count = triggerCounts_.find(name);
    if (count == triggerCounts_.end()) count = triggerCounts_.emplace(std::string(name), 0).first;
    // Counted at once, outside the queued call, so the count also rises before the controller has
    // arrived and for names it does not know.
    ++count->second;
    WhenReady([this, n = std::string(name)] {
        if (int i = Parameter(n, AnimatorParameterType::Trigger); i >= 0) machine_.value(i).b = true;
    });
}

std::uint32_t Animator::TriggerCount(std::string_view name) const {
    const auto count = triggerCounts_.find(name);
    return count == triggerCounts_.end() ? 0 : count->second;
}

// Clears the flag but leaves TriggerCount alone, since that counts calls and not pending triggers.
void Animator::ResetTrigger(std::string_view name) {
    WhenReady([this, n = std::string(name)] {
        if (int i = Parameter(n, AnimatorParameterType::Trigger); i >= 0) machine_.value(i).b = false;
    });
}

void Animator::SetFloat(std::string_view name, float value) {
    WhenReady([this, n = std::string(name), value] {
        if (int i = Parameter(n, AnimatorParameterType::Float); i >= 0) machine_.value(i).f = value;
    });
}

float Animator::GetFloat(std::string_view name) const {
    const int i = Parameter(name, AnimatorParameterType::Float);
    return i >= 0 ? machine_.value(i).f : 0.0f;
}

void Animator::SetInteger(std::string_view name, int value) {
    WhenReady([this, n = std::string(name), value] {
        if (int i = Parameter(n, AnimatorParameterType::Int); i >= 0) machine_.value(i).i = value;
    });
}

int Animator::GetInteger(std::string_view name) const {
    const int i = Parameter(name, AnimatorParameterType::Int);
    return i >= 0 ? machine_.value(i).i : 0;
}

AnimatorStateInfo Animator::GetCurrentStateInfo() const {
    return machine_.ready() ? machine_.Info(machine_.current()) : AnimatorStateInfo{};
}

AnimatorStateInfo Animator::GetNextStateInfo() const {
    // next() is null without a cross-fade, and the empty info is returned then, as it is before
    // the machine is ready.
    const StatePlayback* next = machine_.ready() ? machine_.next() : nullptr;
    return next ? machine_.Info(*next) : AnimatorStateInfo{};
}

AnimatorStateInfo Animator::GetActiveStateInfo() const {
    return machine_.ready() ? machine_.Info(machine_.Active()) : AnimatorStateInfo{};
}

void Animator::Play(std::string_view state) {
    WhenReady([this, n = std::string(state)] {
        if (int i = State(n); i >= 0) machine_.Play(i);
    });
}

void Animator::CrossFade(std::string_view state, float duration) {
    WhenReady([this, n = std::string(state), duration] {
        if (int i = State(n); i >= 0) machine_.CrossFade(i, duration);
        // If the machine reports an interrupted fade, the pose last written to the nodes becomes
        // the frozen source, so the new fade starts from what was on screen.
        if (machine_.TakeInterrupted()) frozen_ = lastPose_;
    });
}

}  // namespace ew
