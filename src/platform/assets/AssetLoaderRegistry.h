#pragma once
// The asset kinds a manifest may name. Built in: "text" (std::string), "json" (Json), "bytes"
// (AssetBytes) and "prefab" (Prefab, checked against the World's registry on the main thread).
// Other modules add their own:
//
//   catalogue.kinds().Add<Texture>("texture", [](AssetBytes bytes, const std::string& key) {
//       return std::make_shared<Texture>(DecodePng(bytes, key));  // worker thread: pure
//   });
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/assets/AssetLoader.h"

namespace ew {

class AssetLoaderRegistry {
public:
    template <class T>
    using DecodeTo = std::function<std::shared_ptr<T>(AssetBytes bytes, const std::string& key)>;
    template <class T, class Decoded>
    using FinishFrom = std::function<std::shared_ptr<T>(Decoded& decoded, const AssetFinishContext& context)>;

    // The four built-in kinds.
    static AssetLoaderRegistry WithBuiltIns();

    // A kind whose decoded value is the asset. Throws std::invalid_argument for a name in use.
    template <class T>
    void Add(std::string kind, DecodeTo<T> decode) {
        AssetLoader loader{std::move(kind), typeid(T), nullptr, nullptr, nullptr};
        loader.decode = [decode = std::move(decode)](AssetBytes bytes, const std::string& key) {
            return std::shared_ptr<void>(decode(std::move(bytes), key));
        };
        Add(std::move(loader));
    }
    // A kind decoded to Decoded on a worker and turned into T on the main thread; templates, when
    // given, names the templates a T loads with (AssetLoader::templates).
    template <class T, class Decoded>
    void Add(std::string kind, DecodeTo<Decoded> decode, FinishFrom<T, Decoded> finish,
             std::function<std::vector<std::string>(const T&)> templates = nullptr) {
        AssetLoader loader{std::move(kind), typeid(T), nullptr, nullptr, nullptr};
        loader.decode = [decode = std::move(decode)](AssetBytes bytes, const std::string& key) {
            return std::shared_ptr<void>(decode(std::move(bytes), key));
        };
        loader.finish = [finish = std::move(finish)](const std::shared_ptr<void>& decoded,
                                                     const AssetFinishContext& c) {
            return std::shared_ptr<void>(finish(*static_cast<Decoded*>(decoded.get()), c));
        };
        if (templates)
            loader.templates = [templates = std::move(templates)](const void* asset) {
                return templates(*static_cast<const T*>(asset));
            };
        Add(std::move(loader));
    }
    void Add(AssetLoader loader);

    // nullptr for an unknown kind. Loads keep their loader alive, so the pointer may be shared.
    std::shared_ptr<const AssetLoader> Find(std::string_view kind) const;
    bool Contains(std::string_view kind) const { return Find(kind) != nullptr; }

private:
    std::map<std::string, std::shared_ptr<const AssetLoader>, std::less<>> byKind_;
};

}  // namespace ew
