#pragma once
// Which tags act on the walker, on which kind of contact, and by which of the walker's rules. The
// walker (PlayerManager) looks the other object's tag up here for each contact; tags without a row
// do nothing. A stage object or enemy that kills the walker, crushes it or otherwise acts on it
// by tag gives its colliders a tag with a row here (a new tag adds one row with an existing rule).
#include <array>
#include <string_view>

#include "foundation/Tags.h"

namespace ew {

struct WalkerContactRow {
    // What the contact does to the walker.
    enum class Rule {
        Deadly,          // trap or weapon: dies hard with the death sound, unless cleared or dead
        CrushFromAbove,  // dies hard, without sound, when the other object's pivot is high above
        GoalFloor,       // the goal floor: on landing runs towards the goal; leaving it ends that
        GoalFront,       // the zone in front of the goal: turns into the scene
        Goal,            // cleared
        VsEntry,         // versus: the walker of this device entered the start stand
        Finish,          // versus: reached the result area, stops for good
        ResultPlayer1,   // versus result stage: the walker is tagged as the first player
        ResultPlayer2,   // ... as the second player
    };
    // The contacts a row answers to (bits).
    static constexpr unsigned kCollision = 1;
    static constexpr unsigned kTrigger = 2;

    std::string_view tag;
    Rule rule;
    unsigned contacts;
};

namespace WalkerContactTable {

using Rule = WalkerContactRow::Rule;
inline constexpr unsigned kBoth = WalkerContactRow::kCollision | WalkerContactRow::kTrigger;

inline constexpr std::array kRows = {
    WalkerContactRow{Tag::Trap, Rule::Deadly, kBoth},
    WalkerContactRow{Tag::Wepon, Rule::Deadly, kBoth},
    WalkerContactRow{Tag::Interior, Rule::CrushFromAbove, WalkerContactRow::kCollision},
    WalkerContactRow{Tag::InteriorCanFire, Rule::CrushFromAbove, WalkerContactRow::kCollision},
    WalkerContactRow{Tag::Floor, Rule::GoalFloor, WalkerContactRow::kCollision},
    WalkerContactRow{Tag::GoalFront, Rule::GoalFront, WalkerContactRow::kTrigger},
    WalkerContactRow{Tag::Goal, Rule::Goal, WalkerContactRow::kTrigger},
    WalkerContactRow{Tag::VS, Rule::VsEntry, WalkerContactRow::kCollision},
    WalkerContactRow{Tag::Finish, Rule::Finish, WalkerContactRow::kCollision},
    WalkerContactRow{Tag::ResultPlayerDummy, Rule::ResultPlayer1, WalkerContactRow::kTrigger},
    WalkerContactRow{Tag::ResultPlayerDummy2, Rule::ResultPlayer2, WalkerContactRow::kTrigger},
};

// The row for a tag on that kind of contact (kCollision or kTrigger), or nullptr.
constexpr const WalkerContactRow* Find(std::string_view tag, unsigned contact) {
    for (const WalkerContactRow& row : kRows)
        if (row.tag == tag && (row.contacts & contact) != 0) return &row;
    return nullptr;
}

}  // namespace WalkerContactTable

}  // namespace ew
