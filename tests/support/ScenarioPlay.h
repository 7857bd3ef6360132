#pragma once
// Plays a scenario headless in-process, as `emberwalk --headless --scenario` would, with the
// game's assets or those of a test's folder.
#include <gtest/gtest.h>

#include <filesystem>
#include <optional>

#include "app/Application.h"
#include "app/Scenario.h"
#include "app/ScenarioRunner.h"

namespace ew::testing_support {

inline ScenarioResult Play(const Scenario& scenario,
                           const std::optional<std::filesystem::path>& assets = std::nullopt) {
    Application app(Application::HeadlessOptions(scenario, assets));
    ScenarioRunner runner(app);
    return runner.Run(scenario);
}

}  // namespace ew::testing_support

// A failed run shows its message and the whole report.
#define ASSERT_PASSED(r) ASSERT_TRUE((r).passed) << (r).message << "\n" << (r).report.dump(1)
