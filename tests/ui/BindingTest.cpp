/*
 * Checks calls that scene data attaches to a button: how they are resolved on loading and carried
 * out on a press. The fixture registers the component types first, because a call that names an
 * unknown type makes the load throw. The tests then load a scene by name, tap or press its button,
 * and read the outcome from the world's log lines. Faulty calls surface earlier, as a DataError
 * thrown by the load itself.
 */
#include "MenuComponents.h"
#include "UiFixture.h"
#include "platform/core/SceneFile.h"

namespace ew::test {
namespace {

class BindingTest : public UiTest {
protected:
    BindingTest() {
        RegisterMenuComponents(registry);
        world.scenes().AddBuiltin("Menu", kMenuScene);
    }
    bool Logged(const std::string& line) const {
        const auto& log = world.logLines();
        return std::find(log.begin(), log.end(), line) != log.end();
    }
};

TEST_F(BindingTest, AClickCallsTheMethodTheSceneNames) {
    world.LoadSceneNow("Menu");
    Tap({540, 960});
    EXPECT_TRUE(Logged("start pressed on Controller"));
    EXPECT_EQ(world.logLines().size(), 1u);
}

TEST_F(BindingTest, ACopiedButtonKeepsItsTargetOutsideTheCopy) {
    world.LoadSceneNow("Menu");
    GameObject& original = *world.Find("Canvas");
    // With the original hidden, the tap can land on nothing but the copy. The copy is switched on
    // explicitly, whatever active state it took over. Controller lies outside the copied subtree,
    // so the copied call has to go on pointing at the existing object.
    original.SetActive(false);
    world.Instantiate(original).SetActive(true);
    Tap({540, 960});
    EXPECT_TRUE(Logged("start pressed on Controller"));
}

TEST_F(BindingTest, ACallWhoseTargetIsGoneIsLoggedNotRun) {
    world.LoadSceneNow("Menu");
    world.Destroy(*world.Find("Controller"));
    world.Find("Canvas/Start")->GetComponent<Button>()->Press();
    // Exactly one line means the handler's own "start pressed" line is absent, so the call was
    // reported and not run.
    ASSERT_EQ(world.logLines().size(), 1u);
    EXPECT_NE(world.logLines()[0].find("its target object is gone"), std::string::npos)
        << world.logLines()[0];
}

TEST_F(BindingTest, FaultyCallsRefuseTheWholeFile) {
    struct Case {
        const char* call;
        const char* message;
    };
    // Object 1 carries both Menu and Plain, object 2 is the Canvas without a Menu, and id 9 does
    // not exist, so each entry breaks one thing about the call.
    const Case cases[] = {
        {R"({"target": {"ref": 1}, "component": "Menu", "method": "OnClickStrat"})",
         "component type 'Menu' has no UI action 'OnClickStrat' (it offers: OnClickStart, OnClickQuit)"},
        {R"({"target": {"ref": 1}, "component": "Plain", "method": "OnClickStart"})",
         "component type 'Plain' has no UI action 'OnClickStart' (it offers none)"},
        {R"({"target": {"ref": 1}, "component": "Nope", "method": "OnClickStart"})",
         "unknown component type 'Nope'"},
        {R"({"target": {"ref": 2}, "component": "Menu", "method": "OnClickStart"})",
         "object 2 has no component 'Menu'"},
        {R"({"target": {"ref": 9}, "component": "Menu", "method": "OnClickStart"})", "no object with id 9"},
        {R"({"target": {"ref": 1}, "component": "Menu"})", "a call needs \"method\""},
        {R"({"component": "Menu", "method": "OnClickStart"})", "a call needs \"target\""},
        {R"({"target": {"ref": 1}, "component": "Menu", "method": "OnClickStart", "args": 1})",
         "unknown key 'args'"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.call);
        const std::string scene = std::string(R"({"format": 1, "objects": [
            {"id": 1, "name": "Controller", "components": [{"type": "Menu"}, {"type": "Plain"}]},
            {"id": 2, "name": "Canvas", "components": [{"type": "Canvas"}], "children": [
              {"name": "Start", "components": [{"type": "UiImage"}, {"type": "Button", "onClick": [)") +
                                  c.call + "]}]}]}]}";
        // The name is reused in each round, so the test relies on AddBuiltin replacing the
        // previous text; otherwise the first message would come back every time.
        world.scenes().AddBuiltin("Faulty", scene);
        try {
            world.LoadSceneNow("Faulty");
            ADD_FAILURE() << "accepted";
        } catch (const DataError& e) {
            const std::string what = e.what();
            EXPECT_NE(what.find(c.message), std::string::npos) << what;
            EXPECT_NE(what.find("Canvas/Start"), std::string::npos) << what;
            EXPECT_NE(what.find("onClick"), std::string::npos) << what;
        }
        // Controller stands before the faulty button in the file, so a loader that built objects
        // while still checking would leave it behind here.
        EXPECT_EQ(world.ObjectCount(), 0u) << "nothing of a refused file is built";
    }
}

}  // namespace
}  // namespace ew::test
