/*
 * Runs short JSON step lists against the menu scene in a headless application and checks the
 * result each run reports. Every test goes through Play, which builds a fresh Application, so no
 * state passes from one run to the next. One test follows a click through to the handler's log
 * line, and the other checks which step failed and why.
 */
#include <gtest/gtest.h>

#include "MenuComponents.h"
#include "app/Application.h"
#include "app/ScenarioRunner.h"

namespace ew::test {
namespace {

// A scripted run of the menu scene through the headless app and the scenario runner.
ScenarioResult Play(const std::string& steps) {
    const Scenario sc =
        Scenario::Parse(Json::parse(R"({"scene": "Menu", "steps": )" + steps + "}"), "ui.json");
    Application app(Application::HeadlessOptions(sc, std::nullopt));
    RegisterMenuComponents(app.registry());
    // The component types and the scene must both be in place before Run, because the scenario
    // opens "Menu" by name and its data names the types "Menu" and "Plain".
    app.world().scenes().AddBuiltin("Menu", kMenuScene);
    ScenarioRunner runner(app);
    return runner.Run(sc);
}

TEST(ScenarioClick, AClickStepPressesTheButtonThroughTheHitTest) {
    // The log condition gets a single frame, so a press that reached its handler much later would
    // fail the step.
    const ScenarioResult r = Play(R"([{"frames": 2}, {"click": "Canvas/Start"},
        {"until": "log contains start pressed on Controller", "max_frames": 1}])");
    EXPECT_TRUE(r.passed) << r.message;
    EXPECT_EQ(r.report["log"], OrderedJson::array({"start pressed on Controller"}));
}

TEST(ScenarioClick, ClicksThatCannotLandFailTheirStep) {
    struct Case {
        const char* steps;
        // Zero-based position of the failing step in the list: with a frames step first, a bad
        // click is step 1.
        std::size_t index;
        const char* reason;
    };
    const Case cases[] = {
        {R"([{"click": "Canvas/Nope"}])", 0, "no UI object 'Canvas/Nope'"},
        {R"([{"frames": 1}, {"click": "Canvas/Hidden"}])", 1, "'Canvas/Hidden' is not active"},
        {R"([{"click": "Controller"}])", 0, "no UI object 'Controller'"},
        // The cover over the button takes the tap, so the handler never runs.
        {R"([{"click": "Canvas/Covered"}, {"until": "log contains quit pressed", "max_frames": 5}])", 1,
         "not met within 5 frames"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.steps);
        const ScenarioResult r = Play(c.steps);
        EXPECT_FALSE(r.passed);
        // The run stops here when no step failed, since the lines below index into this object.
        ASSERT_TRUE(r.report["failed_step"].is_object()) << r.report.dump();
        EXPECT_EQ(r.report["failed_step"]["index"], c.index);
        EXPECT_NE(r.report["failed_step"]["reason"].get<std::string>().find(c.reason), std::string::npos)
            << r.report["failed_step"].dump();
    }
}

}  // namespace
}  // namespace ew::test
