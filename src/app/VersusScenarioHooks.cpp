/*
 * Gives a scenario runner a JSON view of the world's versus battle, for its conditions and its
 * report alike. One function builds the block from the live battle, and another builds the same
 * keys with placeholder values; the condition parser is given both. A flag shared by the three
 * callbacks is set by an accepted condition or by the first frame that finds a battle, and it
 * decides whether the report gets the block.
 */
#include "app/VersusScenarioHooks.h"

#include <array>
#include <cstddef>
#include <memory>

#include "app/ReportBlockCondition.h"
#include "app/ScenarioRunner.h"
#include "classic/PlayerManager.h"
#include "platform/core/GameObject.h"
#include "platform/core/World.h"
#include "versus/VsBattleManager.h"

namespace ew {
namespace {

// Indexed by the numeric value of the battle's state, so the order must follow that enum; at()
// throws std::out_of_range for a value past the end.
constexpr std::array<const char*, 6> kBattleStateNames{"Stay",      "Ready",    "Play",
                                                       "GameClear", "GameOver", "TimeOver"};
constexpr std::array<const char*, 3> kResultNames{"Win", "Lose", "Draw"};

OrderedJson BattleWalker(const VsBattleManager& battle) {
    const PlayerManager* walker = battle.playerManager.Get();
    // A walker already marked for destruction reads as null, just like a missing one.
    if (!walker || walker->gameObject().destroyPending()) return nullptr;
    const Vec3 p = walker->transform().position();
    return {{"position", {p.x, p.y, p.z}},
            {"isClear", walker->IsClearGet()},
            {"isGameOver", walker->IsGameOverGet()},
            {"gameOverNo", walker->IsGameOverGetNo()}};
}

// null while the scene has no battle controller.
OrderedJson VersusBlock(const World& world) {
    const VsBattleManager* battle = world.FindObjectOfType<VsBattleManager>();
    if (!battle) return nullptr;
    return {{"state", kBattleStateNames.at(static_cast<std::size_t>(battle->state))},
            {"resultType", kResultNames.at(static_cast<std::size_t>(battle->resultType))},
            {"stageNo", battle->stageNo},
            {"entryTimeLeft", battle->entryTimeLeft},
            {"timeLeft", battle->timeLeft},
            {"entryFlg", battle->entryFlg},
            {"goalFlg", battle->goalFlg},
            {"isEntryResultPlayer", battle->isEntryResultPlayer},
            {"reloadNow", battle->reloadNow},
            {"masterSwitcheFlg", battle->masterSwitcheFlg},
            {"redTextFlg", battle->redTextFlg},
            {"myScore", battle->myScore},
            {"myEntryNum", battle->myEntryNum},
            {"myWinNum", battle->myWinNum},
            {"lifeBonus", battle->LifeBonusGranted()},
            {"walker", BattleWalker(*battle)}};
}

// Repeats the keys of VersusBlock and BattleWalker, so a field added there needs its key here for
// the two to stay alike.
OrderedJson VersusShape() {
    OrderedJson shape;
    for (const char* key : {"state", "resultType", "stageNo", "entryTimeLeft", "timeLeft", "entryFlg",
                            "goalFlg", "isEntryResultPlayer", "reloadNow", "masterSwitcheFlg", "redTextFlg",
                            "myScore", "myEntryNum", "myWinNum", "lifeBonus"})
        shape[key] = nullptr;
    shape["walker"] = {{"position", nullptr}, {"isClear", false}, {"isGameOver", false}, {"gameOverNo", 0}};
    return shape;
}

}  // namespace

void AddVersusScenarioHooks(ScenarioRunner& runner, World& world) {
    // The callbacks are kept after this function returns, so they share ownership of the flag. The
    // world is captured by reference and must live as long as they are called.
    auto used = std::make_shared<bool>(false);
    runner.AddCondition([used, inner = BlockCondition(
                                   "versus.", [&world] { return VersusBlock(world); },
                                   [] { return VersusShape(); })](std::string_view text) {
        auto condition = inner(text);
        if (condition) *used = true;
        return condition;
    });
    runner.AddFrameWatcher([&world, used] {
        if (!*used && world.FindObjectOfType<VsBattleManager>()) *used = true;
    });
    runner.AddReportSection([&world, used](OrderedJson& report) {
        // The flag is never cleared, so a battle that is gone by report time still leaves a
        // "versus" key, with null as its value.
        if (*used) report["versus"] = VersusBlock(world);
    });
}

}  // namespace ew
