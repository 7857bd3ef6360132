#pragma once
// Loads assets by catalogue key or by label, always asynchronously: a request never completes
// inside the call that makes it, nor in the frame it was made in. Its completion callbacks run in
// BeginFrame (frame step 1) of a later frame, on the main thread. (LoadAtOnce alone is the
// exception, for files that are read at once themselves.)
//
//   auto& assets = world.AddSystem<AssetCatalogue>(world, "assets/catalogue.json");
//   AssetRequest<Prefab> door = assets.LoadAsset<Prefab>("Props/Door");
//   door.Completed([&world](const AssetRequest<Prefab>& r) {
//       if (r.Succeeded()) world.Instantiate(*r.result());
//       else world.Log(r.error());
//   });
//
// In a timed sequence, await a request (or a LabelRequest): the sequence goes on in the frame that
// completes it, and a failure has been logged once by then, naming the key and the reason.
//
//   AssetRequest<Prefab> door = co_await assets.LoadAsset<Prefab>("Props/Door");
//   if (door.Succeeded()) world().Instantiate(*door.result());
//
// Files are read and decoded on worker threads; each kind's main-thread step (AssetLoader::finish)
// runs in BeginFrame. Loaded assets are shared by key and counted by the handles and requests that
// hold them; ReleaseUnusedAssets drops the rest. Scene data can be checked against the catalogue:
//
//   SceneFileOptions options = world.fileOptions();
//   options.hasAsset = [&assets](const std::string& key) { return assets.Contains(key); };
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <typeindex>
#include <vector>

#include "platform/assets/AssetHandle.h"
#include "platform/assets/AssetLoaderRegistry.h"
#include "platform/assets/AssetManifest.h"
#include "platform/assets/AssetOperation.h"
#include "platform/assets/AssetRequest.h"
#include "platform/assets/AssetWorker.h"
#include "platform/assets/LabelRequest.h"
#include "platform/core/EngineSystem.h"

namespace ew {

enum class AssetCompletionPolicy {
    // Every request completes at the BeginFrame of the frame after it was made, waiting there for
    // its files if needed: the same frames whatever the machine (headless runs, tests, replays).
    Deterministic,
    // A request completes at the first BeginFrame after its files are ready (windowed play).
    WhenReady,
};

struct AssetCatalogueOptions {
    AssetCompletionPolicy policy = AssetCompletionPolicy::Deterministic;
    int workerThreads = 1;  // 0: files are read on the main thread when a request completes
};

class AssetCatalogue : public EngineSystem {
public:
    // Knows the built-in kinds and no assets yet: register more kinds, then add manifests.
    explicit AssetCatalogue(World& world, AssetCatalogueOptions options = {});
    // With the built-in kinds and one manifest file; throws DataError if the manifest cannot be used.
    AssetCatalogue(World& world, const std::string& manifestPath, AssetCatalogueOptions options = {});
    AssetCatalogue(const AssetCatalogue&) = delete;
    AssetCatalogue& operator=(const AssetCatalogue&) = delete;
    // Waits for the file being decoded, if any; unfinished requests become Failed without callbacks.
    ~AssetCatalogue() override;

    AssetLoaderRegistry& kinds() { return kinds_; }
    const AssetLoaderRegistry& kinds() const { return kinds_; }
    AssetCompletionPolicy policy() const { return options_.policy; }

    // Adds the manifest's assets. Throws DataError (and adds nothing) for a manifest that cannot be
    // read or checked, or that repeats a key the catalogue already has.
    void AddManifest(const std::string& path);
    void AddManifest(const AssetManifest& manifest);

    bool Contains(const std::string& key) const { return entries_.contains(key); }
    // The kind of the asset with this key; empty for an unknown key.
    std::string_view KindOf(const std::string& key) const;
    // The keys carrying the label, in manifest order; empty for an unknown label.
    std::vector<std::string> KeysWithLabel(const std::string& label) const;

    // Loads one asset. Fails (on a later frame, like success) for an unknown key, a file that
    // cannot be read or decoded, or a kind that does not produce T.
    template <class T>
    AssetRequest<T> LoadAsset(const std::string& key) {
        return AssetRequest<T>(Request(key, false, typeid(T)));
    }
    // Loads every asset carrying the label; all of them must be of kinds that produce T.
    template <class T>
    LabelRequest<T> LoadAssetsByLabel(const std::string& label) {
        return LabelRequest<T>(Request(label, true, typeid(T)));
    }

    // The asset if it is loaded already (by a request, or as a template of one), else an empty
    // handle; never starts a load. For what must appear within the frame that asks for it.
    template <class T>
    AssetHandle<T> Loaded(const std::string& key) const {
        auto it = loaded_.find(key);
        if (it == loaded_.end() || entries_.at(key).loader->type != typeid(T)) return {};
        return AssetHandle<T>(std::static_pointer_cast<const T>(it->second), key);
    }

    // Loads the asset and its templates at once, in the calling frame, waiting for its files: only for
    // data that is itself read at once and builds on the asset (a scene file that places a prefab).
    // An empty handle for a key of a kind that does not produce T; throws DataError, naming the chain,
    // for an unknown key or an asset that cannot be loaded.
    template <class T>
    AssetHandle<T> LoadAtOnce(const std::string& key) {
        auto asset = LoadAtOnce(key, typeid(T));
        return asset ? AssetHandle<T>(std::static_pointer_cast<const T>(asset), key) : AssetHandle<T>();
    }

    // Drops every loaded asset that no handle or request holds; returns how many were dropped.
    std::size_t ReleaseUnusedAssets();
    // Assets loaded and kept by the catalogue (loads in flight are not counted).
    std::size_t LoadedCount() const { return loaded_.size(); }

    void BeginFrame(World& world) override;

private:
    friend class AssetOperation;

    struct Entry {
        std::string key;
        std::string path;  // the file, root joined
        std::shared_ptr<const AssetLoader> loader;
    };
    // One file in flight, shared by every request for its key until it is finished.
    struct Load {
        std::shared_ptr<AssetLoadJob> job;
        bool finished = false;  // the main-thread step has run
        std::shared_ptr<void> asset;
        std::string error;
    };
    struct Slot {
        std::string key;
        std::shared_ptr<void> asset;  // already loaded when requested
        std::shared_ptr<Load> load;   // otherwise
    };
    struct Pending {
        std::shared_ptr<AssetOperation> op;
        std::uint64_t frame = 0;  // the frame the request was made in
        bool byLabel = false;
        std::vector<Slot> slots;
        std::string failure;  // known at request time (unknown key, wrong kind)
    };
    struct LateCallback {
        std::shared_ptr<AssetOperation> op;
        AssetOperation::Callback callback;
        std::uint64_t frame = 0;
    };

    std::shared_ptr<AssetOperation> Request(const std::string& name, bool byLabel, std::type_index type);
    Slot SlotFor(const Entry& entry);
    bool Ready(const Pending& p) const;
    void Complete(Pending& p, World& world);
    void Finish(Load& load, const std::string& key, World& world);
    // Finishes the slot's load, waiting for its file if needed; returns its error or empty.
    std::string Await(Slot& slot, World& world);
    // For a finish step that builds on another asset: loads it at once; throws DataError on failure.
    std::shared_ptr<const void> LoadNow(const std::string& key, World& world);
    std::shared_ptr<const void> LoadAtOnce(const std::string& key, std::type_index type);
    // Loads the templates of a loaded asset and theirs at once; returns the first error or empty.
    // `path` holds the keys being resolved, so that a cycle of templates holds no one twice.
    std::string LoadTemplates(const std::string& key, World& world, std::vector<std::string>& path);
    void DeferCallback(std::shared_ptr<AssetOperation> op, AssetOperation::Callback callback);
    void RunCallback(World& world, const std::shared_ptr<AssetOperation>& op,
                     const AssetOperation::Callback& cb);
    std::uint64_t CurrentFrame() const;

    World& world_;
    AssetCatalogueOptions options_;
    AssetLoaderRegistry kinds_;
    std::map<std::string, Entry> entries_;
    std::map<std::string, std::vector<std::string>> labels_;  // keys in manifest order
    std::map<std::string, std::shared_ptr<void>> loaded_;
    std::map<std::string, std::vector<std::shared_ptr<void>>> templatesOf_;  // kept with their asset
    std::map<std::string, std::shared_ptr<Load>> inFlight_;
    std::vector<std::string> finishing_;  // keys whose finish step runs, outermost first
    std::vector<Pending> pending_;        // request order
    std::vector<LateCallback> lateCallbacks_;
    std::shared_ptr<const char> life_ = std::make_shared<const char>(0);
    AssetWorker worker_;  // declared last, so its threads are joined before the rest is destroyed
};

}  // namespace ew
