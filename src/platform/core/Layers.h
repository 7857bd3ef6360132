#pragma once
// The table of layer names. The engine's built-in layers are fixed here; a project adds its own
// (from its settings file) before any scene is loaded.
#include <array>
#include <optional>
#include <string>
#include <string_view>

#include "platform/core/Fields.h"

namespace ew {

class LayerTable {
public:
    static constexpr int kCount = 32;
    static constexpr int kDefault = 0;
    static constexpr int kTransparentFX = 1;
    static constexpr int kIgnoreRaycast = 2;
    static constexpr int kUI = 5;

    LayerTable();

    // Names a layer; throws std::invalid_argument for an index out of range, a built-in layer,
    // an empty name or a name already in use.
    void Define(int index, std::string name);

    // Name of a layer, empty if unnamed.
    const std::string& NameOf(int index) const;
    // Index of the layer with this name, std::nullopt if none.
    std::optional<int> IndexOf(std::string_view name) const;
    // Mask of the named layers; unknown names are skipped.
    LayerMask GetMask(std::initializer_list<std::string_view> names) const;

private:
    std::array<std::string, kCount> names_;
};

}  // namespace ew
