#pragma once
// Conditions on a block of the scenario report: "<prefix><path> == VALUE" or "!=", the path's
// parts the block's keys joined by dots ("classic.walker.isClear == true"). Only paths the block's
// shape holds are conditions, so a typo is refused before the run.
#include <functional>
#include <string>

#include "app/ScenarioRunner.h"

namespace ew {

// The text of a report value as a condition compares it: strings bare, the rest as JSON.
std::string ReportValueText(const OrderedJson& value);

// block gives the block now; shape a block with every path a condition may name.
ScenarioRunner::ConditionParser BlockCondition(std::string prefix, std::function<OrderedJson()> block,
                                               std::function<OrderedJson()> shape);

}  // namespace ew
