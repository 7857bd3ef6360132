#pragma once
// What the tap dispatcher does with an object by its tag: whether the object's FireTarget
// components are called (and whether they get the tap point), the colour the object is tinted
// towards, and after how many seconds it is removed. Tags without a row do nothing.
//
// The table is data of the game, like its tags: a stage object that reacts to fire implements
// FireTarget and finds its row here; a new tap tag adds its row (and its name in Tags.h).
#include <array>
#include <optional>
#include <string_view>

#include "foundation/Tags.h"
#include "platform/core/Math.h"

namespace ew {

struct TapFireRow {
    enum class Call { None, WithoutPoint, WithTapPoint };

    std::string_view tag;
    Call call = Call::None;
    std::optional<Color> tint;  // none: neither tinted nor removed by the dispatcher
    float seconds = 0;          // tint duration; the object is removed at its end
};

namespace TapFireTable {

inline constexpr Color kBurnt{0, 0, 0, 1};
inline constexpr Color kLit{1, 0, 0, 1};

inline constexpr std::array kRows = {
    TapFireRow{Tag::IceBlock, TapFireRow::Call::None, kBurnt, 1.0f},
    TapFireRow{Tag::FireBlock, TapFireRow::Call::None, kBurnt, 1.0f},
    TapFireRow{Tag::FireBlockSpread, TapFireRow::Call::WithoutPoint, kBurnt, 1.5f},
    TapFireRow{Tag::InteriorCanFire, TapFireRow::Call::WithTapPoint, kBurnt, 1.5f},
    TapFireRow{Tag::Bomb, TapFireRow::Call::WithoutPoint, kLit, 2.0f},
    // Lit by their own components, which also decide when they go.
    TapFireRow{Tag::Rocket, TapFireRow::Call::WithoutPoint, std::nullopt, 0},
    TapFireRow{Tag::FirePlace, TapFireRow::Call::WithoutPoint, std::nullopt, 0},
    TapFireRow{Tag::Candle, TapFireRow::Call::WithoutPoint, std::nullopt, 0},
};

// The row of a tag (exact, case-sensitive), or nullptr.
constexpr const TapFireRow* Find(std::string_view tag) {
    for (const TapFireRow& row : kRows)
        if (row.tag == tag) return &row;
    return nullptr;
}

}  // namespace TapFireTable

}  // namespace ew
