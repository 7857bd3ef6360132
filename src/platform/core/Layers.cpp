/*
 * Maps layer numbers to names and back over a fixed array of 32 slots, where an empty string marks
 * an unnamed layer, and builds bit masks from names.
 */
#include "platform/core/Layers.h"

#include <stdexcept>

namespace ew {

LayerTable::LayerTable() {
    names_[kDefault] = "Default";
    names_[kTransparentFX] = "TransparentFX";
    names_[kIgnoreRaycast] = "Ignore Raycast";
    names_[kUI] = "UI";
}

void LayerTable::Define(int index, std::string name) {
    if (index < 0 || index >= kCount) throw std::invalid_argument("layer index out of range: " + std::to_string(index));
    if (index == kDefault || index == kTransparentFX || index == kIgnoreRaycast || index == kUI)
        throw std::invalid_argument("layer " + std::to_string(index) + " is built in");
    if (name.empty()) throw std::invalid_argument("layer " + std::to_string(index) + " needs a name");
    // Giving a layer the name it already has passes; the same name on a second index is refused,
    // so IndexOf has one answer.
    if (auto existing = IndexOf(name); existing && *existing != index)
        throw std::invalid_argument("layer name '" + name + "' is already layer " + std::to_string(*existing));
    names_[static_cast<std::size_t>(index)] = std::move(name);
}

const std::string& LayerTable::NameOf(int index) const {
    // Static, because the function returns a reference that must outlive the call.
    static const std::string kNone;
    if (index < 0 || index >= kCount) return kNone;
    return names_[static_cast<std::size_t>(index)];
}

std::optional<int> LayerTable::IndexOf(std::string_view name) const {
    // Without this, an empty name would match the first unnamed slot.
    if (name.empty()) return std::nullopt;
    for (int i = 0; i < kCount; ++i)
        if (names_[static_cast<std::size_t>(i)] == name) return i;
    return std::nullopt;
}

LayerMask LayerTable::GetMask(std::initializer_list<std::string_view> names) const {
    LayerMask mask;
    // "Default" and "UI" set bits 0 and 5, which gives 1 + 32 = 33.
    for (std::string_view n : names)
        if (auto i = IndexOf(n)) mask.bits |= 1u << *i;
    return mask;
}

}  // namespace ew
