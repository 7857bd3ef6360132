#pragma once
// Puts a catalogue picture on a UI image once its asynchronous load completes; an empty key, a key
// the catalogue lacks or a failed load leaves the image as it was.
#include <functional>
#include <string>
#include <vector>

#include "platform/core/Fields.h"
#include "platform/core/Object.h"
#include "platform/core/Task.h"

namespace ew {

class UiImage;
class World;

// The key at index of a table of references; empty outside it.
const std::string& RefKeyAt(const std::vector<AssetRef>& refs, int index);

Task PutPicture(World& world, std::string key, Handle<UiImage> target, std::function<void()> onPut = {});

}  // namespace ew
