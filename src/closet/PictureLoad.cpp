/*
 * Looks up picture keys and runs the load as a coroutine, touching the target image only after the
 * load has finished.
 */
#include "closet/PictureLoad.h"

#include <utility>

#include "platform/assets/AssetCatalogue.h"
#include "platform/core/World.h"
#include "platform/render/Image.h"
#include "platform/ui/UiImage.h"

namespace ew {

const std::string& RefKeyAt(const std::vector<AssetRef>& refs, int index) {
    // Static, so the returned reference stays valid after the call; a found key instead refers
    // into refs and lives only as long as that table.
    static const std::string kNone;
    if (index < 0 || static_cast<std::size_t>(index) >= refs.size()) return kNone;
    return refs[static_cast<std::size_t>(index)].key;
}

Task PutPicture(World& world, std::string key, Handle<UiImage> target, std::function<void()> onPut) {
    auto* catalogue = world.GetSystem<AssetCatalogue>();
    if (key.empty() || !catalogue || !catalogue->Contains(key)) co_return;
    AssetRequest<Image> request = catalogue->LoadAsset<Image>(key);
    co_await Until([&request] { return request.IsDone(); });
    // Looked up only after the wait, since the image may have been destroyed meanwhile. onPut runs
    // only when a picture was really set.
    UiImage* image = target.Get();
    if (!image || !request.Succeeded()) co_return;
    image->SetImage(request.result().shared());
    if (onPut) onPut();
}

}  // namespace ew
