/*
 * Owns the game objects and drives them through frames, from creation to deletion. Scenes, prefabs
 * and clones all become ObjectDef trees that Build turns into objects; RefreshActive then carries
 * activity down the hierarchy and triggers Awake and OnEnable, while Start waits in pendingStarts_
 * for the next RunStarts. Frame runs starts, fixed steps, updates, sequences and systems in a set
 * order, and leaves deletion and a scene change for the end. Destroying only marks and queues;
 * DestroyPending does the freeing, and inFrame_ and busy_ hold it back while hooks or engine loops
 * may still use the pointers.
 */
#include "platform/core/World.h"

#include <algorithm>
#include <cassert>
#include <map>
#include <stdexcept>

namespace ew {

namespace {

const std::string kUnregistered;

// Given in world space; converted before the build so that Awake already sees the final placement.
void PlaceRoot(ObjectDef& def, const Vec3& position, const Quat& rotation, const Transform* parent) {
    // The same conversion as in Transform::SetPosition and SetRotation. The scale is left alone
    // and stays relative to the parent.
    def.position = parent ? parent->InverseTransformPoint(position) : position;
    def.rotation = parent ? glm::inverse(parent->rotation()) * rotation : rotation;
}

}  // namespace

World::World(const ComponentRegistry& registry, LayerTable layers)
    : registry_(registry),
      layers_(std::move(layers)),
      sequences_(time_, [this](const std::string& line) { Log(line); }) {}

World::~World() {
    // From here on Destroy only marks and queues, so the raw pointers collected below stay valid
    // while the hooks run.
    tearingDown_ = true;
    sequences_.StopAll();
    // A snapshot, children first (so that no OnDestroy sees a parent that is already gone): hooks
    // may still create objects or components, which then go without callbacks.
    std::vector<Component*> all;
    for (auto it = objects_.rbegin(); it != objects_.rend(); ++it)
        for (auto& c : (*it)->components_) all.push_back(c.get());
    // Every OnDisable runs before the first OnDestroy, so a component being disabled can still use
    // others that have not been torn down. The flag is cleared before the call, so a hook that
    // comes back here finds the component already disabled.
    for (Component* c : all) {
        if (c->enabledCalled_) {
            c->enabledCalled_ = false;
            c->OnDisable();
        }
    }
    for (Component* c : all)
        if (c->awoken_) c->OnDestroy();
    // The systems hear of the removal while all components still exist; the objects are freed only
    // after this loop.
    for (Component* c : all)
        for (auto& s : systems_) s->OnComponentRemoved(*c);
    objects_.clear();
    systems_.clear();
}

SceneFileOptions World::fileOptions() const {
    SceneFileOptions o;
    o.registry = &registry_;
    // Points into this world, so the options must not outlive it.
    o.layers = &layers_;
    o.hasAsset = assetKeyCheck_;
    o.findPrefab = prefabLookup_;
    return o;
}

void World::Log(std::string line) {
    // The sink reads the line before the next statement moves it into log_.
    if (logSink_) logSink_(line);
    log_.push_back(std::move(line));
}

// --- lifecycle ------------------------------------------------------------------------------

World::BusyScope::~BusyScope() {
    // Only lowers the count and frees nothing. Destruction queued in the meantime waits for the
    // next DestroyPending.
    --w_.busy_;
}

void World::RegisterComponent(Component& c) {
    if (!c.typeName_) {
        // typeid looks up the dynamic type, so the component must be fully constructed when it is
        // registered. The order of registration is also the order in which FixedUpdate, Update and
        // LateUpdate reach the components.
        const ComponentType* type = registry_.Find(std::type_index(typeid(c)));
        c.typeName_ = type ? &type->name : &kUnregistered;
    }
    behaviours_.push_back(&c);
}

void World::ActivateComponent(Component& c) {
    if (c.destroying_) return;
    BusyScope busy(*this);
    // Awake runs once in a component's life, even for a disabled component on an active object.
    // The flag is set first, so that a nested activation from within Awake does not call it again.
    if (!c.awoken_) {
        c.awoken_ = true;
        c.Awake();
    }
    // Awake may have disabled the component or deactivated the object.
    if (c.enabled_ && !c.enabledCalled_ && c.gameObject_->activeInHierarchy_) {
        c.enabledCalled_ = true;
        // A component switched off and on before its first Start is queued twice; RunStarts skips
        // the second entry because started_ is set by then.
        if (!c.started_) pendingStarts_.push_back(&c);
        c.OnEnable();
    }
}

// OnDisable is paired with an earlier OnEnable through enabledCalled_, but the component's
// sequences stop in either case.
void World::DeactivateComponent(Component& c) {
    BusyScope busy(*this);
    if (c.enabledCalled_) {
        c.enabledCalled_ = false;
        c.OnDisable();
    }
    sequences_.StopOwnedBy(c);
}

void World::RefreshActive(GameObject& go) {
    const Transform* parent = go.transform_.parent();
    // An object is active only if its own switch is on, it is not being built and its parent is
    // active. Turning on a parent therefore wakes a child whose own switch is on and leaves one
    // that is switched off asleep.
    const bool active =
        go.activeSelf_ && !go.building_ && (!parent || parent->gameObject().activeInHierarchy_);
    if (active == go.activeInHierarchy_) return;
    BusyScope busy(*this);
    // Set before the callbacks, since ActivateComponent tests it before calling OnEnable, and
    // children test it on their parent.
    go.activeInHierarchy_ = active;
    // Callbacks may add components or change the hierarchy: walk by index and by a copy.
    for (std::size_t i = 0; i < go.components_.size(); ++i) {
        Component& c = *go.components_[i];
        if (active) {
            ActivateComponent(c);
        } else {
            DeactivateComponent(c);
        }
        // The nested call has already brought the subtree to the newer state; going on would undo
        // it.
        if (go.activeInHierarchy_ != active) return;  // a callback flipped the object back
    }
    // Handles, because a callback may destroy a child. One that was moved to another parent is
    // skipped, as SetParent has already refreshed it there.
    std::vector<Handle<GameObject>> children;
    children.reserve(go.transform_.children().size());
    for (Transform* t : go.transform_.children()) children.emplace_back(&t->gameObject());
    for (auto& child : children)
        if (GameObject* c = child.Get(); c && c->transform_.parent() == &go.transform_) RefreshActive(*c);
}

void World::RunStarts() {
    // Only the components enabled since the last pass; those enabled by a Start join this pass.
    for (std::size_t i = 0; i < pendingStarts_.size(); ++i) {
        Component* c = pendingStarts_[i];
        // An entry skipped because its component was disabled is not lost: enabling it again
        // queues it again, since started_ is still false.
        if (c->started_ || c->destroying_ || !c->enabledCalled_) continue;
        c->started_ = true;
        c->Start();
    }
    pendingStarts_.clear();
}

template <class Fn>
void World::ForEachBehaviour(Fn fn) {
    // Components added during the pass wait for their Start; removed ones are nullptr.
    const std::size_t count = behaviours_.size();
    // The count is fixed before the pass and the list is read by index, because a hook may add
    // components and make the vector reallocate.
    for (std::size_t i = 0; i < count; ++i) {
        Component* c = behaviours_[i];
        if (c && c->started_ && c->enabledCalled_) fn(*c);
    }
}

// --- frame ----------------------------------------------------------------------------------

void World::RunFixedSteps() {
    const double step = Time::kFixedDeltaTime;
    // Frame lengths arrive as rounded floats: without this slack a 1/20 s frame owes only 2 steps.
    constexpr double kRounding = 1e-6;
    // A frame of 0.05 s leaves about 0.0166666657 after two steps, just under the step of
    // 0.0166666675, and the slack lets the third one run. The accumulator then goes slightly
    // negative and the next frame pays it back, so no time is gained. The scale is tested each
    // round: a hook that sets it to 0 stops the remaining steps.
    while (time_.timeScale_ > 0 && time_.fixedAccumulator_ + kRounding >= step) {
        time_.fixedAccumulator_ -= step;
        time_.fixedTime_ += step;
        ++time_.fixedStepCount_;
        time_.inFixedStep_ = true;
        for (auto& s : systems_) s->FixedStep(*this, Time::kFixedDeltaTime);
        ForEachBehaviour([](Component& c) { c.FixedUpdate(); });
        // Still inside the step, so that sequences read the fixed time and the fixed delta.
        sequences_.ResumeFixedStep();
        time_.inFixedStep_ = false;
        // Components enabled during this step get their Start now and take part from the next step
        // on.
        RunStarts();
    }
}

void World::Frame(float deltaSeconds) {
    // A nested frame would free objects that the outer frame's loops are still visiting.
    if (inFrame_) throw std::logic_error("World::Frame called from inside a frame");
    // A hook that throws ends the frame early; the next frame must still be able to run.
    struct FrameScope {
        World& w;
        ~FrameScope() {
            w.inFrame_ = false;
            w.time_.inFixedStep_ = false;
        }
    } scope{*this};
    inFrame_ = true;
    // Negative lengths count as 0, so time does not run backwards.
    const float real = std::max(0.0f, deltaSeconds);
    const float capped = std::min(real, Time::kMaximumDeltaTime);
    ++time_.frameCount_;
    // The unscaled clock takes the full length, the game clock the capped and scaled one. After a
    // stall of 2 s at scale 0.5 the unscaled delta is 2 s, but the game moves on by 1/6 s, which
    // is 10 fixed steps.
    time_.unscaledDeltaTime_ = real;
    time_.unscaledTime_ += real;
    time_.deltaTime_ = capped * time_.timeScale_;
    time_.time_ += time_.deltaTime_;
    time_.fixedAccumulator_ += time_.deltaTime_;

    for (auto& s : systems_) s->BeginFrame(*this);
    RunStarts();
    RunFixedSteps();
    RunStarts();
    ForEachBehaviour([](Component& c) { c.Update(); });
    sequences_.ResumeFrame();
    for (auto& s : systems_) s->AfterSequences(*this);
    ForEachBehaviour([](Component& c) { c.LateUpdate(); });
    for (auto& s : systems_) s->Render(*this);

    // Due times are in scaled game time, so a scale of 0 also halts these countdowns. Marking runs
    // no hooks, so the list cannot change during the walk.
    for (auto& t : timedDestroys_)
        if (GameObject* go = t.object.Get(); go && time_.time_ >= t.at) MarkDestroy(*go);
    std::erase_if(timedDestroys_,
                  [&](const TimedDestroy& t) { return !t.object || t.object->destroyPending_; });
    DestroyPending();
    if (pendingScene_) {
        // Taken out before the switch: inFrame_ is still true, so a hook of the new scene that
        // calls LoadScene sets a fresh request for the next frame.
        auto scene = std::move(*pendingScene_);
        pendingScene_.reset();
        SwitchScene(scene.second, scene.first);
    }
}

// --- objects --------------------------------------------------------------------------------

GameObject& World::CreateGameObject(std::string name, Transform* parent) {
    // Held by unique_ptr, so references to objects stay valid when objects_ grows.
    objects_.push_back(std::make_unique<GameObject>(*this, std::move(name)));
    GameObject& go = *objects_.back();
    if (parent) {
        go.transform_.parent_ = parent;
        parent->children_.push_back(&go.transform_);
    } else {
        roots_.push_back(&go);
    }
    RefreshActive(go);
    return go;
}

GameObject& World::Build(const ObjectDef& def, Transform* parent, const CloneExternals* externals) {
    return *Build(std::vector<const ObjectDef*>{&def}, parent, externals).front();
}

std::vector<GameObject*> World::Build(const std::vector<const ObjectDef*>& defs, Transform* parent,
                                      const CloneExternals* externals) {
    // Outside a frame this keeps a Destroy called by a hook from freeing objects that built and
    // roots still point to.
    BusyScope busy(*this);
    // Objects first (inactive while building), then fields, so references may point anywhere in
    // the tree; lifecycle calls come last, when the whole tree exists.
    std::map<std::string, GameObject*> byId;
    std::vector<std::pair<const ObjectDef*, GameObject*>> built;
    std::function<GameObject&(const ObjectDef&, Transform*)> create = [&](const ObjectDef& d,
                                                                          Transform* p) -> GameObject& {
        GameObject& go = CreateGameObject(d.name, p);
        // CreateGameObject may already have made the object active, so this is taken back before
        // the first component is added.
        go.building_ = true;
        go.activeInHierarchy_ = false;
        go.tag = d.tag;
        go.layer_ = d.layer;
        go.activeSelf_ = d.active;
        go.transform_.localPosition_ = d.position;
        go.transform_.localRotation_ = d.rotation;
        go.transform_.localScale_ = d.scale;
        // The local values were written straight to the fields, so a single MarkDirty covers all
        // three. Nothing normalizes the rotation on this path.
        go.transform_.worldDirty_ = false;
        go.transform_.MarkDirty();
        // With a repeated id the later object wins; an object without an id cannot be the target
        // of a reference.
        if (!d.id.empty()) byId[d.id] = &go;
        built.emplace_back(&d, &go);
        // Components are added in the order of the definition. The field pass below and the
        // "index" of references both count on that.
        for (const ComponentDef& c : d.components) go.AddComponent(*c.type).enabled_ = c.enabled;
        for (const ObjectDef& child : d.children) create(child, &go.transform_);
        return go;
    };
    // The roots are created inactive so that nothing wakes before the file is complete.
    std::vector<GameObject*> roots;
    roots.reserve(defs.size());
    for (const ObjectDef* def : defs) roots.push_back(&create(*def, parent));

    FieldResolver resolver;
    resolver.layers = &layers_;
    resolver.object = [&](const Json& ref) -> GameObject* {
        // Externals exist only when cloning a live object. A handle whose object has gone yields
        // null.
        if (ref.contains("external"))
            return externals ? externals->objects.at(ref["external"].get<std::size_t>()).Get() : nullptr;
        const Json& id = ref["ref"];
        // An id may also be written as a number: 12 is dumped as "12" and finds the object with
        // that id.
        auto it = byId.find(id.is_string() ? id.get<std::string>() : id.dump());
        return it == byId.end() ? nullptr : it->second;
    };
    resolver.component = [&](const Json& ref,
                             const std::function<bool(const Component&)>& isA) -> Component* {
        if (ref.contains("external"))
            return externals ? externals->components.at(ref["external"].get<std::size_t>()).Get() : nullptr;
        GameObject* go = resolver.object(ref);
        if (!go) return nullptr;
        // With an index exactly that component is meant; without one, the first on the object that
        // passes isA.
        if (ref.contains("index")) {
            const auto i = ref["index"].get<std::size_t>();
            return i < go->components_.size() ? go->components_[i].get() : nullptr;
        }
        for (auto& c : go->components_)
            if (isA(*c)) return c.get();
        return nullptr;
    };
    for (auto& [d, go] : built) {
        for (std::size_t i = 0; i < d->components.size(); ++i) {
            const ComponentDef& cd = d->components[i];
            Component& c = *go->components_[i];
            // Each key must name a field of the component's type, since the result of FindField is
            // used directly.
            for (const auto& [key, value] : cd.fields.items())
                cd.type->FindField(key)->read(c, value, resolver);
        }
    }
    // All flags are cleared before the first refresh, because it descends into the children and
    // would stop at one still marked as building.
    for (auto& [d, go] : built) go->building_ = false;
    for (GameObject* root : roots) RefreshActive(*root);
    return roots;
}

GameObject& World::Instantiate(const Prefab& prefab, Transform* parent) {
    if (prefab.empty()) throw std::invalid_argument("Instantiate of an empty prefab");
    return Build(prefab.root(), parent, nullptr);
}

GameObject& World::Instantiate(const Prefab& prefab, const Vec3& position, const Quat& rotation,
                               Transform* parent) {
    if (prefab.empty()) throw std::invalid_argument("Instantiate of an empty prefab");
    // A copy, so that the prefab keeps its own placement.
    ObjectDef def = prefab.root();
    PlaceRoot(def, position, rotation, parent);
    return Build(def, parent, nullptr);
}

GameObject& World::Instantiate(GameObject& original, Transform* parent) {
    CloneExternals externals;
    // The copy takes the original's local values, so under a different parent it may end up
    // elsewhere in the world. The externals must live until Build has resolved the references.
    const ObjectDef def = Snapshot(original, externals);
    return Build(def, parent, &externals);
}

GameObject& World::Instantiate(GameObject& original, const Vec3& position, const Quat& rotation,
                               Transform* parent) {
    CloneExternals externals;
    ObjectDef def = Snapshot(original, externals);
    PlaceRoot(def, position, rotation, parent);
    return Build(def, parent, &externals);
}

ObjectDef World::Snapshot(GameObject& original, CloneExternals& externals) const {
    // Ids are positions in the walk.
    std::map<const GameObject*, std::string> ids;
    std::function<void(const GameObject&)> number = [&](const GameObject& go) {
        // The right side is evaluated first, so numbering starts at 0: the root is 0, its first
        // child 1, and that child's first child 2.
        ids[&go] = std::to_string(ids.size());
        for (const Transform* t : go.transform_.children()) number(t->gameObject());
    };
    number(original);
    FieldWriter writer;
    writer.object = [&](const GameObject* go) -> Json {
        // A reference inside the copied tree becomes an id, so the clone points to its own copy.
        // One leading outside is kept as a handle, and original and clone share the target.
        if (auto it = ids.find(go); it != ids.end()) return Json{{"ref", it->second}};
        externals.objects.emplace_back(const_cast<GameObject*>(go));
        return Json{{"external", externals.objects.size() - 1}};
    };
    writer.component = [&](const Component* c) -> Json {
        const GameObject* owner = c->gameObject_;
        auto isCopied = [&](const Component& k) {
            return registry_.Find(std::type_index(typeid(k))) != nullptr;
        };
        if (auto it = ids.find(owner); it != ids.end() && isCopied(*c)) {
            // Counted among the copied components: unregistered ones are left out of the copy.
            std::size_t index = 0;
            // With a registered, an unregistered and another registered component, the last gets
            // index 1, because the clone will hold only two. A reference to the unregistered one
            // becomes external and still points to the original's.
            for (const auto& k : owner->components_) {
                if (k.get() == c) break;
                if (isCopied(*k)) ++index;
            }
            return Json{{"ref", it->second}, {"index", index}};
        }
        externals.components.emplace_back(const_cast<Component*>(c));
        return Json{{"external", externals.components.size() - 1}};
    };
    std::function<ObjectDef(const GameObject&)> snapshot = [&](const GameObject& go) {
        ObjectDef d;
        d.id = ids[&go];
        d.name = go.name;
        d.tag = go.tag;
        d.layer = go.layer_;
        // The object's own switch, not the effective state, so a copy of an object under an
        // inactive parent can be active elsewhere.
        d.active = go.activeSelf_;
        d.position = go.transform_.localPosition_;
        d.rotation = go.transform_.localRotation_;
        d.scale = go.transform_.localScale_;
        for (const auto& c : go.components_) {
            // Not typeid(*c): clang warns that unique_ptr's operator* inside typeid is evaluated.
            const Component& component = *c;
            const ComponentType* type = registry_.Find(std::type_index(typeid(component)));
            if (!type) continue;  // only registered components can be copied
            ComponentDef cd;
            cd.type = type;
            cd.enabled = component.enabled_;
            for (const FieldInfo& f : type->fields) cd.fields[f.name] = f.write(component, writer);
            d.components.push_back(std::move(cd));
        }
        for (const Transform* t : go.transform_.children()) d.children.push_back(snapshot(t->gameObject()));
        return d;
    };
    return snapshot(original);
}

void World::Destroy(GameObject& object, double delaySeconds) {
    if (delaySeconds > 0) {
        timedDestroys_.push_back({Handle<GameObject>(&object), time_.time_ + delaySeconds});
        return;
    }
    MarkDestroy(object);
    // Called from Update, the object lives on until the end of the frame. Called outside a frame
    // with no engine work running, it is freed before this returns, and the caller's reference is
    // then dead.
    if (!inFrame_ && busy_ == 0 && !tearingDown_) DestroyPending();
}

void World::Destroy(Component& component) {
    // Keeps a component from being queued twice, and so from being freed twice.
    if (component.destroying_) return;
    component.destroying_ = true;
    pendingComponentRemoval_.push_back(&component);
    destroyQueued_ = true;
    if (!inFrame_ && busy_ == 0 && !tearingDown_) DestroyPending();
}

void World::MarkDestroy(GameObject& go) {
    if (go.destroyPending_) return;
    go.destroyPending_ = true;
    destroyQueued_ = true;
    for (Transform* child : go.transform_.children()) MarkDestroy(child->gameObject());
}

void World::DontDestroyOnLoad(GameObject& object) {
    // The mark goes to the root because SwitchScene looks only at roots; the rest of the tree
    // survives with it.
    object.transform_.root()->owner_->persistent_ = true;
}

void World::DestroyPending() {
    if (busy_ > 0 && !inFrame_) return;  // inside engine work outside a frame: at the next frame's end
    // Makes a Destroy called from a hook below only queue its target instead of entering this
    // function again.
    ++busy_;
    bool removed = false;
    // OnDestroy may destroy more; go round until nothing is left (bounded by the object count).
    for (std::size_t round = 0; destroyQueued_ && round <= objects_.size() + 1; ++round) {
        // Cleared before any hook runs, so whatever the hooks destroy sets it again and brings
        // another round.
        destroyQueued_ = false;

        std::vector<Component*> comps;
        // The swap leaves an empty list for components that the hooks destroy; those are handled
        // in the next round.
        comps.swap(pendingComponentRemoval_);
        for (Component* c : comps) {
            if (c->gameObject_->destroyPending_) continue;  // goes with its object
            DeactivateComponent(*c);
            if (c->awoken_) c->OnDestroy();
            for (auto& s : systems_) s->OnComponentRemoved(*c);
            std::replace(behaviours_.begin(), behaviours_.end(), c, static_cast<Component*>(nullptr));
            std::erase(pendingStarts_, c);
            removed = true;
            // The component is freed last, when no list here refers to it any more.
            auto& list = c->gameObject_->components_;
            std::erase_if(list, [c](const std::unique_ptr<Component>& p) { return p.get() == c; });
        }

        // Objects put under a doomed one since its Destroy go with it.
        for (std::size_t i = 0; i < objects_.size(); ++i)
            if (objects_[i]->destroyPending_)
                for (Transform* child : objects_[i]->transform_.children()) MarkDestroy(child->gameObject());
        std::vector<GameObject*> doomed;
        for (auto& o : objects_)
            if (o->destroyPending_) doomed.push_back(o.get());
        if (doomed.empty()) continue;
        // Tops of the doomed subtrees: deactivate them (OnDisable down the tree), then OnDestroy.
        for (GameObject* go : doomed) {
            const Transform* p = go->transform_.parent();
            // RefreshActive walks down from the top by itself, so descendants of a doomed parent
            // need no call of their own.
            if (p && p->gameObject().destroyPending_) continue;
            if (go->activeInHierarchy_) {
                go->activeSelf_ = false;
                RefreshActive(*go);
            }
        }
        for (GameObject* go : doomed)
            for (auto& c : go->components_) {
                // Keeps ActivateComponent from waking the component again during its own teardown.
                c->destroying_ = true;
                sequences_.StopOwnedBy(*c);
                if (c->awoken_) c->OnDestroy();
                for (auto& s : systems_) s->OnComponentRemoved(*c);
            }
        // Unlinking waits until every OnDestroy of the round has run, so the hooks still see
        // parents and children.
        for (GameObject* go : doomed) {
            go->transform_.Detach();
            go->transform_.children_.clear();
        }
        // Free only this round's objects: those destroyed by its callbacks still need theirs.
        std::sort(doomed.begin(), doomed.end());
        auto isDoomed = [&](const GameObject* go) {
            return std::binary_search(doomed.begin(), doomed.end(), go);
        };
        auto goes = [&](const Component* c) { return c && isDoomed(c->gameObject_); };
        // The lists are cleared before the objects are freed, because the test reads each
        // component's gameObject_.
        std::replace_if(behaviours_.begin(), behaviours_.end(), goes, static_cast<Component*>(nullptr));
        std::erase_if(pendingStarts_, goes);
        std::erase_if(pendingComponentRemoval_, goes);
        std::erase_if(objects_, [&](const std::unique_ptr<GameObject>& o) { return isDoomed(o.get()); });
        removed = true;
    }
    if (removed) std::erase(behaviours_, nullptr);
    --busy_;
}

// --- finding --------------------------------------------------------------------------------

GameObject* World::FindWithTag(std::string_view tag) const {
    for (const auto& o : objects_)
        if (o->activeInHierarchy_ && !o->destroyPending_ && o->tag == tag) return o.get();
    return nullptr;
}

std::vector<GameObject*> World::FindGameObjectsWithTag(std::string_view tag) const {
    std::vector<GameObject*> out;
    for (const auto& o : objects_)
        if (o->activeInHierarchy_ && !o->destroyPending_ && o->tag == tag) out.push_back(o.get());
    return out;
}

GameObject* World::Find(std::string_view nameOrPath, bool includeInactive) const {
    // Applies to the object found, not to those along the path. If it fails, a later root of the
    // same name is still tried. A plain name matches at any depth, in order of creation, while a
    // path starts at the roots.
    auto usable = [&](const GameObject* go) {
        return go && !go->destroyPending_ && (includeInactive || go->activeInHierarchy_);
    };
    const auto slash = nameOrPath.find('/');
    if (slash == std::string_view::npos) {
        for (const auto& o : objects_)
            if (o->name == nameOrPath && usable(o.get())) return o.get();
        return nullptr;
    }
    const std::string_view rootName = nameOrPath.substr(0, slash);
    for (GameObject* root : roots_) {
        if (root->name != rootName) continue;
        if (Transform* t = root->transform_.Find(nameOrPath.substr(slash + 1)); t && usable(&t->gameObject()))
            return &t->gameObject();
    }
    return nullptr;
}

// --- scenes ---------------------------------------------------------------------------------

void World::LoadScene(std::string_view name) {
    auto source = scenes_.Find(name);
    if (!source) throw DataError("unknown scene '" + std::string(name) + "'");
    // Parsed at once, so a faulty file throws to the caller while the current scene is still
    // intact. Inside a frame only the switch waits, and a second request in the same frame
    // replaces the first.
    SceneDef def = ParseSceneFile(source->text, source->origin, fileOptions());
    pendingScene_.emplace(std::string(name), std::move(def));
    if (!inFrame_) {
        auto scene = std::move(*pendingScene_);
        pendingScene_.reset();
        SwitchScene(scene.second, scene.first);
    }
}

void World::LoadSceneNow(std::string_view name) {
    if (inFrame_) throw std::logic_error("LoadSceneNow called from inside a frame; use LoadScene");
    LoadScene(name);
}

void World::SwitchScene(const SceneDef& def, const std::string& name) {
    for (GameObject* root : std::vector<GameObject*>(roots_))
        if (!root->persistent_) MarkDestroy(*root);
    // The old objects go before the new ones are built, so that hooks of the new scene do not find
    // them.
    DestroyPending();
    activeScene_ = name;
    // All roots in one build: references may point from any root of the file to any other.
    std::vector<const ObjectDef*> roots;
    for (const ObjectDef& root : def.roots) roots.push_back(&root);
    Build(roots, nullptr, nullptr);
    // Copy: a listener may add or remove listeners.
    auto listeners = sceneListeners_;
    for (auto& l : listeners) {
        // Checked right before each call, because an earlier listener may have destroyed this
        // one's owner.
        if (l.owned && !l.owner) continue;
        l.fn(name);
    }
    std::erase_if(sceneListeners_, [](const SceneListener& l) { return l.owned && !l.owner; });
}

int World::AddSceneLoadedListener(std::function<void(const std::string&)> listener, Component* owner) {
    const int id = nextListenerId_++;
    // The last value tells a listener that never had an owner from one whose owner has gone; the
    // handle is null in both cases.
    sceneListeners_.push_back({id, std::move(listener), Handle<Component>(owner), owner != nullptr});
    return id;
}

void World::RemoveSceneLoadedListener(int id) {
    // An unknown id removes nothing. A listener removed during a notification is still called in
    // that pass, which works on a copy.
    std::erase_if(sceneListeners_, [id](const SceneListener& l) { return l.id == id; });
}

}  // namespace ew
