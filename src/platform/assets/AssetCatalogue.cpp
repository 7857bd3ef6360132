/*
 * Resolves keys and labels from manifests to files and loaders, and hands out their assets through
 * operations. Request records a pending operation and starts loads on the worker; BeginFrame
 * completes it in a later frame, where Await and Finish turn decoded data into assets and
 * LoadTemplates fetches the assets they name. LoadNow and LoadAtOnce do the same work within the
 * call. Finished assets are shared through loaded_ until ReleaseUnusedAssets finds that nobody
 * else holds them.
 */
#include "platform/assets/AssetCatalogue.h"

#include <algorithm>
#include <exception>

#include "platform/core/SceneFile.h"
#include "platform/core/World.h"

namespace ew {

// A negative thread count becomes 0. With 0 threads BeginFrame completes requests without asking
// Ready.
AssetCatalogue::AssetCatalogue(World& world, AssetCatalogueOptions options)
    : world_(world),
      options_(options),
      kinds_(AssetLoaderRegistry::WithBuiltIns()),
      worker_(std::max(0, options.workerThreads)) {}

// The delegated constructor has finished by the time the manifest is read, so if AddManifest
// throws, the destructor still runs.
AssetCatalogue::AssetCatalogue(World& world, const std::string& manifestPath, AssetCatalogueOptions options)
    : AssetCatalogue(world, options) {
    AddManifest(manifestPath);
}

AssetCatalogue::~AssetCatalogue() {
    // Callbacks are dropped rather than called: the world they would touch is going away.
    for (Pending& p : pending_) {
        // Callers may hold the operation longer than the catalogue lives, so it gets a final
        // status and error here.
        p.op->status_ = AssetStatus::Failed;
        p.op->error_ = "asset request '" + p.op->name_ + "': the catalogue was destroyed before it completed";
        p.op->callbacks_.clear();
    }
    pending_.clear();
    lateCallbacks_.clear();
    // Request gave life_ to each operation beside a raw pointer to the catalogue; it is let go
    // after the pending requests are marked as failed.
    life_.reset();
}

// --- manifests ------------------------------------------------------------------------------

void AssetCatalogue::AddManifest(const std::string& path) {
    AddManifest(AssetManifest::FromFile(path, kinds_));
}

// Works in two passes: the first checks all entries and may throw, the second changes entries_ and
// labels_. A manifest refused by these checks thus leaves the catalogue as it was. Positions in
// messages count from 1.
void AssetCatalogue::AddManifest(const AssetManifest& manifest) {
    std::vector<Entry> added;
    std::size_t index = 0;
    for (const AssetEntry& e : manifest.entries()) {
        ++index;
        const std::string where =
            manifest.source() + ": asset " + std::to_string(index) + " '" + e.key + "': ";
        if (entries_.contains(e.key))
            throw DataError(where + "field 'key': the catalogue already has this key");
        std::shared_ptr<const AssetLoader> loader = kinds_.Find(e.kind);
        if (!loader) throw DataError(where + "field 'kind': unknown kind '" + e.kind + "'");
        added.push_back(Entry{e.key, manifest.FullPath(e), std::move(loader)});
    }
    // added has one element per manifest entry in the same order, so index i means the same asset
    // in both.
    for (std::size_t i = 0; i < added.size(); ++i) {
        for (const std::string& label : manifest.entries()[i].labels) labels_[label].push_back(added[i].key);
        // Copied out first, because moving the entry takes its own key along.
        std::string key = added[i].key;
        entries_.emplace(std::move(key), std::move(added[i]));
    }
}

// The view refers to the loader's kind, and the entry shares ownership of that loader. An unknown
// key gives an empty view.
std::string_view AssetCatalogue::KindOf(const std::string& key) const {
    auto it = entries_.find(key);
    return it == entries_.end() ? std::string_view() : std::string_view(it->second.loader->kind);
}

std::vector<std::string> AssetCatalogue::KeysWithLabel(const std::string& label) const {
    auto it = labels_.find(label);
    return it == labels_.end() ? std::vector<std::string>{} : it->second;
}

// --- requests -------------------------------------------------------------------------------

std::uint64_t AssetCatalogue::CurrentFrame() const {
    return world_.time().frameCount();
}

// An unknown name or a wrong type does not throw here. The text goes into p.failure, and Complete
// turns it into a Failed status in a later frame, so callers learn of it the same way as of a
// failed load.
std::shared_ptr<AssetOperation> AssetCatalogue::Request(const std::string& name, bool byLabel,
                                                        std::type_index type) {
    auto op = std::make_shared<AssetOperation>();
    op->name_ = name;
    op->catalogue_ = this;
    op->catalogueLife_ = life_;
    Pending p{op, CurrentFrame(), byLabel, {}, {}};

    std::vector<const Entry*> wanted;
    if (!byLabel) {
        if (auto it = entries_.find(name); it != entries_.end()) {
            wanted.push_back(&it->second);
        } else {
            p.failure = "no asset with the key '" + name + "'";
        }
    } else if (auto it = labels_.find(name); it != labels_.end()) {
        // The lookup finds each key, since AddManifest enters labels and entries together.
        for (const std::string& key : it->second) wanted.push_back(&entries_.at(key));
    } else {
        p.failure = "no asset carries the label '" + name + "'";
    }
    for (const Entry* e : wanted) {
        // One asset of another type fails a whole label request; the loop goes on so that the
        // message names each mismatch.
        if (e->loader->type == type) continue;
        if (!p.failure.empty()) p.failure += "; ";
        p.failure += "asset '" + e->key + "' is of kind '" + e->loader->kind +
                     "', which does not load the requested type";
    }
    if (byLabel && !wanted.empty() && !p.failure.empty()) p.failure = "label '" + name + "': " + p.failure;
    // A request that has already failed gets no slots and so starts no loads.
    if (p.failure.empty())
        for (const Entry* e : wanted) p.slots.push_back(SlotFor(*e));
    pending_.push_back(std::move(p));
    return op;
}

// Requests for a key that is still loading share one Load, so the work is done once. A slot for a
// loaded asset holds a reference of its own, which keeps ReleaseUnusedAssets from dropping the
// asset before the request completes.
AssetCatalogue::Slot AssetCatalogue::SlotFor(const Entry& entry) {
    if (auto it = loaded_.find(entry.key); it != loaded_.end()) return Slot{entry.key, it->second, nullptr};
    if (auto it = inFlight_.find(entry.key); it != inFlight_.end())
        return Slot{entry.key, nullptr, it->second};
    auto job = std::make_shared<AssetLoadJob>();
    job->key = entry.key;
    job->path = entry.path;
    job->loader = entry.loader;
    auto load = std::make_shared<Load>();
    // Keeps the job reachable for Ready and Await after the pointer is moved to the worker.
    load->job = job;
    inFlight_.emplace(entry.key, load);
    worker_.Submit(std::move(job));
    return Slot{entry.key, nullptr, std::move(load)};
}

// --- completion -----------------------------------------------------------------------------

bool AssetCatalogue::Ready(const Pending& p) const {
    // A slot without a load already has its asset. finished must be tested before the job, because
    // Finish resets the job pointer. A failed request has no slots and counts as ready.
    return std::all_of(p.slots.begin(), p.slots.end(), [&](const Slot& s) {
        return !s.load || s.load->finished || worker_.IsDone(*s.load->job);
    });
}

void AssetCatalogue::Finish(Load& load, const std::string& key, World& world) {
    load.finished = true;
    // The identity check leaves a newer load of the same key alone. Erasing does not destroy this
    // load, since the slot passed to Await still holds it.
    if (auto it = inFlight_.find(key); it != inFlight_.end() && it->second.get() == &load)
        inFlight_.erase(it);
    AssetLoadJob& job = *load.job;
    if (!job.error.empty()) {
        load.error = job.error;
    } else if (job.loader->finish) {
        // finishing_ is the stack of keys whose finish step is running. A step may load other
        // assets through LoadNow, which nests further calls and looks here for cycles. Since all
        // exceptions are caught below, the pop is always reached.
        finishing_.push_back(key);
        try {
            load.asset = job.loader->finish(
                std::move(job.decoded),
                AssetFinishContext{world, *this, key, job.path, [this, &world](const std::string& other) {
                                       return LoadNow(other, world);
                                   }});
            if (!load.asset) load.error = "the '" + job.loader->kind + "' loader produced nothing";
        } catch (const std::exception& e) {
            load.error = e.what();
        } catch (...) {
            load.error = "the '" + job.loader->kind + "' loader failed";
        }
        finishing_.pop_back();
    } else {
        load.asset = std::move(job.decoded);
    }
    // Failures are not stored, so a later request for the key starts a fresh load.
    if (load.asset) loaded_[key] = load.asset;
    load.job.reset();
}

void AssetCatalogue::Complete(Pending& p, World& world) {
    AssetOperation& op = *p.op;
    if (!p.failure.empty()) {
        op.status_ = AssetStatus::Failed;
        op.error_ = p.failure;
        return;
    }
    std::string errors;
    // Continues after a failure, so the error lists each asset that failed. The operation receives
    // assets only if all of them succeeded.
    for (Slot& s : p.slots) {
        std::string error = Await(s, world);
        if (error.empty()) {
            std::vector<std::string> path;
            error = LoadTemplates(s.key, world, path);
        }
        if (!error.empty()) {
            if (!errors.empty()) errors += "; ";
            errors += "asset '" + s.key + "': " + error;
        }
    }
    if (!errors.empty()) {
        op.status_ = AssetStatus::Failed;
        op.error_ = p.byLabel ? "label '" + op.name_ + "': " + errors : errors;
        return;
    }
    op.status_ = AssetStatus::Succeeded;
    // keys_ and assets_ are filled together, so equal indices belong to the same asset.
    for (Slot& s : p.slots) {
        op.keys_.push_back(s.key);
        op.assets_.push_back(std::move(s.asset));
    }
}

std::string AssetCatalogue::Await(Slot& slot, World& world) {
    if (!slot.load) return {};
    // When several slots share a load, the first to get here waits and finishes it; the others
    // just copy its result or error.
    if (!slot.load->finished) {
        worker_.Wait(slot.load->job);
        Finish(*slot.load, slot.key, world);
    }
    slot.asset = slot.load->asset;
    return slot.load->error;
}

std::shared_ptr<const void> AssetCatalogue::LoadNow(const std::string& key, World& world) {
    // Waiting for a key whose own finish step is still running could not succeed. If 'a' loads 'b'
    // and 'b' asks for 'a', finishing_ is {a, b} and the message reads 'a' -> 'b' -> 'a'.
    if (std::find(finishing_.begin(), finishing_.end(), key) != finishing_.end()) {
        std::string chain;
        for (auto it = std::find(finishing_.begin(), finishing_.end(), key); it != finishing_.end(); ++it)
            chain += "'" + *it + "' -> ";
        throw DataError("the assets form a cycle: " + chain + "'" + key + "'");
    }
    auto entry = entries_.find(key);
    if (entry == entries_.end()) throw DataError("no asset with the key '" + key + "'");
    Slot slot = SlotFor(entry->second);
    // Thrown inside a finish step, this is caught by the outer Finish and becomes the error of the
    // asset that asked.
    if (std::string error = Await(slot, world); !error.empty()) throw DataError(error);
    return slot.asset;
}

std::shared_ptr<const void> AssetCatalogue::LoadAtOnce(const std::string& key, std::type_index type) {
    auto entry = entries_.find(key);
    // A known key of another type gives null, while an unknown key goes on to LoadNow, which
    // throws.
    if (entry != entries_.end() && entry->second.loader->type != type) return nullptr;
    auto asset = LoadNow(key, world_);
    std::vector<std::string> path;
    if (std::string error = LoadTemplates(key, world_, path); !error.empty())
        throw DataError(error);
    return asset;
}

// Loads the assets named by the loader's templates function, and theirs in turn, then stores them
// in templatesOf_ so they stay loaded as long as the asset does. path holds the keys being
// resolved, from the outermost to this one.
std::string AssetCatalogue::LoadTemplates(const std::string& key, World& world,
                                          std::vector<std::string>& path) {
    auto loaded = loaded_.find(key);
    if (loaded == loaded_.end() || templatesOf_.contains(key)) return {};  // failed, or resolved before
    const AssetLoader& loader = *entries_.at(key).loader;
    if (!loader.templates) return {};
    path.push_back(key);
    std::vector<std::shared_ptr<void>> held;
    std::string error;
    for (const std::string& name : loader.templates(loaded->second.get())) {
        // A name already being resolved is skipped, not an error. If A names B and B names A, the
        // recursion stops at B, and B does not hold A, so the two cannot keep each other loaded.
        if (std::find(path.begin(), path.end(), name) != path.end()) continue;
        auto entry = entries_.find(name);
        if (entry == entries_.end()) continue;  // the asset's own check refused unknown keys
        // Waited for here, in this frame: the asset is not complete without them.
        Slot slot = SlotFor(entry->second);
        error = Await(slot, world);
        if (error.empty()) error = LoadTemplates(name, world, path);
        if (!error.empty()) {
            error = "template '" + name + "': " + error;
            break;
        }
        held.push_back(std::move(slot.asset));
    }
    path.pop_back();
    // Recorded on success only, so a failed lookup is tried again next time.
    if (error.empty()) templatesOf_[key] = std::move(held);
    return error;
}

void AssetCatalogue::BeginFrame(World& world) {
    const std::uint64_t frame = CurrentFrame();
    // Taken out first: callbacks may make new requests, which belong to a later frame.
    std::vector<Pending> due;
    std::vector<Pending> waiting;
    // In these cases a request completes in the first later frame, and Await blocks if its load is
    // not done. Otherwise it stays pending until Ready holds.
    const bool wait = options_.policy == AssetCompletionPolicy::Deterministic || worker_.threadCount() == 0;
    for (Pending& p : pending_) {
        // The strict comparison means a request made in frame 7 completes in frame 8 at the
        // earliest.
        if (p.frame < frame && (wait || Ready(p))) {
            due.push_back(std::move(p));
        } else {
            waiting.push_back(std::move(p));
        }
    }
    // Put back before anything is completed, so requests made by finish steps or callbacks are
    // appended and not overwritten.
    pending_ = std::move(waiting);
    std::vector<LateCallback> late;
    std::erase_if(lateCallbacks_, [&](LateCallback& c) {
        if (c.frame >= frame) return false;
        late.push_back(std::move(c));
        return true;
    });

    // Every load of this frame is complete before any callback runs, so callbacks see them all done.
    for (Pending& p : due) Complete(p, world);
    for (Pending& p : due)
        if (p.op->awaited_) p.op->LogFailureOnce();
    for (Pending& p : due) {
        // Taken out of the operation first, so a callback that touches the operation's list does
        // not disturb this loop.
        std::vector<AssetOperation::Callback> callbacks = std::move(p.op->callbacks_);
        p.op->callbacks_.clear();
        for (const auto& cb : callbacks) RunCallback(world, p.op, cb);
    }
    for (const LateCallback& c : late) RunCallback(world, c.op, c.callback);
}

// Stamped with the current frame, so BeginFrame runs the callback in a later frame and not within
// this call.
void AssetCatalogue::DeferCallback(std::shared_ptr<AssetOperation> op, AssetOperation::Callback callback) {
    lateCallbacks_.push_back(LateCallback{std::move(op), std::move(callback), CurrentFrame()});
}

// Exceptions are logged and go no further, so one throwing callback does not keep the rest from
// running.
void AssetCatalogue::RunCallback(World& world, const std::shared_ptr<AssetOperation>& op,
                                 const AssetOperation::Callback& cb) {
    try {
        cb(op);
    } catch (const std::exception& e) {
        world.Log("asset request '" + op->name() + "': a completion callback threw: " + e.what());
    } catch (...) {
        world.Log("asset request '" + op->name() + "': a completion callback threw");
    }
}

// --- release --------------------------------------------------------------------------------

std::size_t AssetCatalogue::ReleaseUnusedAssets() {
    // Dropping an asset lets go of its templates, which the next round may drop in turn.
    std::size_t dropped = 0;
    // Repeats until a round finds nothing. If A is unused and alone holds template T, round one
    // drops A and its templatesOf_ entry, which takes T's count from 2 to 1; round two drops T,
    // and the result is 2.
    for (;;) {
        // A count of 1 means loaded_ is the sole owner. Keys are collected first because erasing
        // inside the loop over the map would invalidate its iterator.
        std::vector<std::string> unused;
        for (const auto& [key, asset] : loaded_)
            if (asset.use_count() == 1) unused.push_back(key);
        if (unused.empty()) return dropped;
        for (const std::string& key : unused) {
            loaded_.erase(key);
            templatesOf_.erase(key);
        }
        dropped += unused.size();
    }
}

}  // namespace ew
