#pragma once
// One asset kind: how bytes from a file become an asset. Decode may run on a worker thread and must
// be pure (no engine access, no shared mutable state); Finish, when present, runs on the main thread
// during BeginFrame and may use the World (the component registry, a device system, ...).
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <typeindex>
#include <vector>

namespace ew {

class World;
class AssetCatalogue;

using AssetBytes = std::vector<std::uint8_t>;

// What the main-thread step of a load may consult.
struct AssetFinishContext {
    World& world;
    const AssetCatalogue& catalogue;
    const std::string& key;
    const std::string& path;  // the file the asset was read from
    // Another asset, loaded within this step (an asset built from a copy of another, like a prefab
    // placed in a file). Throws DataError when it cannot be loaded or is being finished itself (a cycle).
    std::function<std::shared_ptr<const void>(const std::string& key)> loadNow;
};

struct AssetLoader {
    std::string kind;
    // The type of the finished asset: what AssetHandle<T> of this kind holds.
    std::type_index type = typeid(void);
    // Throws (any std::exception) when the bytes cannot be used; the message reaches the request.
    std::function<std::shared_ptr<void>(AssetBytes bytes, const std::string& key)> decode;
    // Empty: the decoded value is the asset.
    std::function<std::shared_ptr<void>(std::shared_ptr<void> decoded, const AssetFinishContext& context)>
        finish;
    // Keys of the templates a finished asset names (a prefab's prefabs). They load with it, before its
    // request completes, and stay loaded while it does, so that its objects can spawn them at once.
    // Empty: the kind names none.
    std::function<std::vector<std::string>(const void* asset)> templates;
};

}  // namespace ew
