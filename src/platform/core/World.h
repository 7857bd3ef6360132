#pragma once
// The engine's one context: every GameObject, the scene, the clock, the timed sequences and the
// systems below the object tree. One frame (Frame) runs in this order:
//   1. systems' BeginFrame (input, finished asset loads)
//   2. fixed steps at 60 Hz while scaled time is owed: systems' FixedStep (physics, contacts),
//      FixedUpdate, then sequences waiting for the fixed step; none while the time scale is 0
//   3. Update, then timed sequences, then systems' AfterSequences (tweens)
//   4. LateUpdate (the scene controllers' per-frame checks run after all other per-frame work)
//   5. systems' Render, then end-of-frame destruction, then a requested scene load
// Components get Start before their first FixedUpdate or Update.
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <typeindex>
#include <vector>

#include "platform/core/ComponentRegistry.h"
#include "platform/core/EngineSystem.h"
#include "platform/core/GameObject.h"
#include "platform/core/Layers.h"
#include "platform/core/SceneFile.h"
#include "platform/core/SceneLibrary.h"
#include "platform/core/SequenceScheduler.h"
#include "platform/core/Time.h"

namespace ew {

class World {
public:
    explicit World(const ComponentRegistry& registry, LayerTable layers = {});
    World(const World&) = delete;
    World& operator=(const World&) = delete;
    ~World();

    const ComponentRegistry& registry() const { return registry_; }
    const LayerTable& layers() const { return layers_; }
    Time& time() { return time_; }
    const Time& time() const { return time_; }
    SequenceScheduler& sequences() { return sequences_; }
    // Options for checking files against this world's registry, layers and asset keys.
    SceneFileOptions fileOptions() const;
    // Asset keys in scene data are checked with this test once it is set (the catalogue sets it).
    void SetAssetKeyCheck(std::function<bool(const std::string& key)> check) {
        assetKeyCheck_ = std::move(check);
    }
    // Prefabs placed in scene files are found with this once it is set; until then they are refused.
    void SetPrefabLookup(std::function<const Prefab*(const std::string& key)> lookup) {
        prefabLookup_ = std::move(lookup);
    }

    // --- objects ---------------------------------------------------------------------------
    GameObject& CreateGameObject(std::string name, Transform* parent = nullptr);
    // Builds a copy of the prefab under parent (nullptr: at the scene root); it is awake at once.
    GameObject& Instantiate(const Prefab& prefab, Transform* parent = nullptr);
    GameObject& Instantiate(const Prefab& prefab, const Vec3& position, const Quat& rotation,
                            Transform* parent = nullptr);
    // Copies a live object tree with its serialised fields; references inside the tree point to
    // the copies, references outside it stay as they are.
    GameObject& Instantiate(GameObject& original, Transform* parent = nullptr);
    // The same, placed at a world position and rotation that Awake already sees.
    GameObject& Instantiate(GameObject& original, const Vec3& position, const Quat& rotation,
                            Transform* parent = nullptr);
    // Removes the object and its children at the end of the frame (or once delay seconds of
    // scaled time have passed). Safe while iterating; handles read as empty afterwards. Outside a
    // frame it removes them at once, unless called from a lifecycle call (then: at the next frame's end).
    void Destroy(GameObject& object, double delaySeconds = 0);
    void Destroy(Component& component);
    // The object's root survives scene loads.
    void DontDestroyOnLoad(GameObject& object);

    // --- finding (active objects only unless includeInactive) ----------------------------------
    GameObject* FindWithTag(std::string_view tag) const;
    std::vector<GameObject*> FindGameObjectsWithTag(std::string_view tag) const;
    // A plain name finds the first object with that name; "A/B/C" a path from a root object.
    GameObject* Find(std::string_view nameOrPath, bool includeInactive = false) const;
    template <class T>
    T* FindObjectOfType(bool includeInactive = false) const {
        for (const auto& o : objects_) {
            if (o->destroyPending_ || (!includeInactive && !o->activeInHierarchy_)) continue;
            if (T* t = o->GetComponent<T>()) return t;
        }
        return nullptr;
    }
    template <class T>
    std::vector<T*> FindObjectsOfType(bool includeInactive = false) const {
        std::vector<T*> out;
        for (const auto& o : objects_) {
            if (o->destroyPending_ || (!includeInactive && !o->activeInHierarchy_)) continue;
            for (T* t : o->GetComponents<T>()) out.push_back(t);
        }
        return out;
    }
    const std::vector<GameObject*>& RootObjects() const { return roots_; }
    std::size_t ObjectCount() const { return objects_.size(); }

    // --- scenes ----------------------------------------------------------------------------
    SceneLibrary& scenes() { return scenes_; }
    // Checks the scene now (throws DataError for an unknown or malformed scene, leaving the
    // current one untouched) and switches to it at the end of the frame.
    void LoadScene(std::string_view name);
    // Same, switching at once; for start-up and tests, never from inside a frame.
    void LoadSceneNow(std::string_view name);
    const std::string& activeSceneName() const { return activeScene_; }
    // Called after each scene load with the scene's name. With an owner the registration ends when
    // the owner is destroyed; without one it lasts until removed, across any number of scenes.
    int AddSceneLoadedListener(std::function<void(const std::string&)> listener, Component* owner = nullptr);
    void RemoveSceneLoadedListener(int id);

    // --- frame loop ------------------------------------------------------------------------
    void Frame(float deltaSeconds);
    bool inFrame() const { return inFrame_; }
    // The World is being destroyed: its objects go without further notices between them.
    bool tearingDown() const { return tearingDown_; }

    // --- systems: the few services that exist once -----------------------------------------
    template <class T, class... Args>
    T& AddSystem(Args&&... args) {
        auto s = std::make_unique<T>(std::forward<Args>(args)...);
        T& ref = *s;
        systemTypes_.emplace_back(typeid(T));
        systems_.push_back(std::move(s));
        return ref;
    }
    template <class T>
    T* GetSystem() const {
        for (std::size_t i = 0; i < systems_.size(); ++i)
            if (systemTypes_[i] == typeid(T)) return static_cast<T*>(systems_[i].get());
        return nullptr;
    }

    // --- log -------------------------------------------------------------------------------
    void Log(std::string line);
    const std::vector<std::string>& logLines() const { return log_; }
    void SetLogSink(std::function<void(const std::string&)> sink) { logSink_ = std::move(sink); }

private:
    friend class GameObject;
    friend class Component;
    friend class Transform;

    struct SceneListener {
        int id;
        std::function<void(const std::string&)> fn;
        Handle<Component> owner;
        bool owned;
    };
    struct CloneExternals {
        std::vector<Handle<GameObject>> objects;
        std::vector<Handle<Component>> components;
    };
    struct TimedDestroy {
        Handle<GameObject> object;
        double at = 0;
    };

    // Marks engine work that calls into components; outside a frame, destruction requested
    // inside it waits for the end of the next frame (never under a caller's feet: the caller of
    // AddComponent, SetActive or Instantiate still holds the object).
    class BusyScope {
    public:
        explicit BusyScope(World& w) : w_(w) { ++w_.busy_; }
        BusyScope(const BusyScope&) = delete;
        BusyScope& operator=(const BusyScope&) = delete;
        ~BusyScope();

    private:
        World& w_;
    };

    // Lifecycle.
    void RefreshActive(GameObject& go);
    void ActivateComponent(Component& c);
    void DeactivateComponent(Component& c);
    void RegisterComponent(Component& c);
    template <class Fn>
    void ForEachBehaviour(Fn fn);
    void RunStarts();
    void RunFixedSteps();

    // Building from data.
    GameObject& Build(const ObjectDef& def, Transform* parent, const CloneExternals* externals);
    // The live tree in the file form, with what its references reach outside it.
    ObjectDef Snapshot(GameObject& original, CloneExternals& externals) const;
    std::vector<GameObject*> Build(const std::vector<const ObjectDef*>& defs, Transform* parent,
                                   const CloneExternals* externals);
    void MarkDestroy(GameObject& go);
    void DestroyPending();
    void RemoveObject(GameObject& go);
    void SwitchScene(const SceneDef& def, const std::string& name);

    const ComponentRegistry& registry_;
    LayerTable layers_;
    std::function<bool(const std::string&)> assetKeyCheck_;
    std::function<const Prefab*(const std::string&)> prefabLookup_;
    Time time_;
    SequenceScheduler sequences_;
    SceneLibrary scenes_;
    std::string activeScene_;
    std::optional<std::pair<std::string, SceneDef>> pendingScene_;
    std::vector<SceneListener> sceneListeners_;
    int nextListenerId_ = 1;

    std::vector<std::unique_ptr<GameObject>> objects_;  // creation order
    std::vector<GameObject*> roots_;
    std::vector<Component*> behaviours_;     // creation order; nullptr once removed
    std::vector<Component*> pendingStarts_;  // enabled since the last RunStarts, maybe not started
    std::vector<Component*> pendingComponentRemoval_;
    std::vector<TimedDestroy> timedDestroys_;
    bool destroyQueued_ = false;

    std::vector<std::unique_ptr<EngineSystem>> systems_;
    std::vector<std::type_index> systemTypes_;

    std::vector<std::string> log_;
    std::function<void(const std::string&)> logSink_;
    bool inFrame_ = false;
    int busy_ = 0;
    bool tearingDown_ = false;
};

}  // namespace ew
