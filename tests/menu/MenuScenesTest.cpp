/*
 * Parses two menu scene files into definitions and checks the tree of objects without building the
 * scene in a world. A test finds its starting object by tag or component type, takes that object's
 * component, and follows the references in its fields to other objects, whose active flags and
 * components it then checks. The application is there for its world's file options, which the
 * parser needs, and the parsed scene must stay alive as long as pointers into it are used.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <functional>
#include <sstream>
#include <string>

#include "app/Application.h"
#include "platform/core/SceneFile.h"
#include "platform/core/World.h"

namespace ew::test {
namespace {

// The "Classic" and "Option" scene files, checked whole against the app's registry, layers and
// asset catalogue: every component, field, reference and button binding must resolve.
class MenuScenesTest : public ::testing::Test {
protected:
    // Options is static because it runs before app exists: its result is what app is built from.
    MenuScenesTest() : app(Options()) {}

    static ApplicationOptions Options() {
        ApplicationOptions o;
        o.assetsDir = Application::DefaultAssetsDir();
        o.generatedAssetsDir = Application::DefaultGeneratedAssetsDir();
        return o;
    }
    SceneDef Parse(const std::string& scene) {
        const auto path = Application::DefaultAssetsDir() / "scenes" / (scene + ".json");
        std::ifstream file(path);
        std::stringstream text;
        text << file.rdbuf();
        // A file that cannot be opened leaves the text empty, so what the parser then sees is an
        // empty string, not an error from here.
        return ParseSceneFile(text.str(), path.string(), app.world().fileOptions());
    }
    // Searches depth first, each object before its children, and returns the first match, or null.
    // The pointer leads into the given vectors, so it lasts only as long as they do.
    static const ObjectDef* Find(const std::vector<ObjectDef>& objects,
                                 const std::function<bool(const ObjectDef&)>& match) {
        for (const ObjectDef& o : objects) {
            if (match(o)) return &o;
            if (const ObjectDef* inner = Find(o.children, match)) return inner;
        }
        return nullptr;
    }
    static const ComponentDef* ComponentOf(const ObjectDef& o, const std::string& type) {
        for (const ComponentDef& c : o.components)
            if (c.type->name == type) return &c;
        return nullptr;
    }
    // The id is compared as JSON text: a reference holding the number 12 looks for the id 12, and
    // a string would keep its quotes. A reference to nothing throws, which fails the test instead
    // of handing on a null pointer.
    static const ObjectDef& ById(const SceneDef& scene, const Json& ref) {
        const std::string id = ref.at("ref").dump();
        const ObjectDef* o = Find(scene.roots, [&](const ObjectDef& d) { return d.id == id; });
        if (!o) throw std::runtime_error("no object " + id);
        return *o;
    }

    Application app;
};

TEST_F(MenuScenesTest, TheClassicSceneFillsEveryReferenceOfTheController) {
    const SceneDef scene = Parse("Classic");
    const ObjectDef* manager = Find(scene.roots, [](const ObjectDef& o) { return o.tag == "GameManager"; });
    ASSERT_NE(manager, nullptr);
    const ComponentDef* controller = ComponentOf(*manager, "GameManager");
    ASSERT_NE(controller, nullptr);
    // Goes by the registered fields of the type, not by those in the file, so a newly registered
    // field fails here until the scene fills it. The presence check comes first because indexing a
    // constant JSON object needs the key to exist.
    for (const FieldInfo& field : controller->type->fields) {
        SCOPED_TRACE(field.name);
        ASSERT_TRUE(controller->fields.contains(field.name));
        EXPECT_FALSE(controller->fields[field.name].is_null());
    }
    // The panels the controller shows start hidden.
    for (const char* field : {"mainUI", "tapStartUI", "mainUIBottom", "clearUI2", "clearUI", "backClearUI",
                              "characterUnlockUI", "loginBonusUI", "itemGetUI"}) {
        SCOPED_TRACE(field);
        EXPECT_FALSE(ById(scene, controller->fields[field]).active);
    }
    // The tutorial's object runs its steps, so it stays active; its six step panels start hidden.
    const ObjectDef& tutorialUI = ById(scene, controller->fields["_tutorialUI"]);
    EXPECT_TRUE(tutorialUI.active);
    const ComponentDef* tutorial = ComponentOf(tutorialUI, "Tutorial");
    ASSERT_NE(tutorial, nullptr);
    ASSERT_EQ(tutorial->fields["_uiSteps"].size(), 6u);
    for (const auto& panel : tutorial->fields["_uiSteps"]) EXPECT_FALSE(ById(scene, panel).active);
    EXPECT_NE(ComponentOf(ById(scene, controller->fields["tapStartUI"]), "TapAnimation"), nullptr);
    EXPECT_NE(ComponentOf(ById(scene, controller->fields["fade"]), "GameOver"), nullptr);
    const ObjectDef& taps = ById(scene, controller->fields["tapManager"]);
    const ComponentDef* tapManager = ComponentOf(taps, "TapManager");
    ASSERT_NE(tapManager, nullptr);
    EXPECT_FALSE(ById(scene, tapManager->fields["scrollHomeUI"]).active);
    EXPECT_FALSE(ById(scene, tapManager->fields["scrollHomeUI2"]).active);
}

TEST_F(MenuScenesTest, TheStageListIsTheFirstChildOfTheStageSelectObject) {
    const SceneDef scene = Parse("Classic");
    const ObjectDef* select = Find(scene.roots, [](const ObjectDef& o) { return o.tag == "StageSelect"; });
    ASSERT_NE(select, nullptr);
    // A stage button hides the first child of its root, so the tagged object is a root.
    EXPECT_TRUE(std::any_of(scene.roots.begin(), scene.roots.end(),
                            [&](const ObjectDef& r) { return &r == select; }));
    ASSERT_FALSE(select->children.empty());
    const ObjectDef& list = select->children.front();
    EXPECT_FALSE(list.active);
    EXPECT_NE(ComponentOf(list, "StageSelectNoSet"), nullptr);
    int buttons = 0;
    for (const ObjectDef& child : list.children) {
        // Other children of the list are passed over, so only direct children with the component
        // count towards the 20.
        if (!ComponentOf(child, "StageSelect")) continue;
        ++buttons;
        ASSERT_FALSE(child.children.empty());
        EXPECT_NE(ComponentOf(child.children.front(), "Text"), nullptr);
    }
    EXPECT_EQ(buttons, 20);
}

TEST_F(MenuScenesTest, TheOptionSceneHasItsSlidersVersionAndReturn) {
    const SceneDef scene = Parse("Option");
    const ObjectDef* screen = Find(scene.roots, [](const ObjectDef& o) { return ComponentOf(o, "Option"); });
    ASSERT_NE(screen, nullptr);
    const ComponentDef* option = ComponentOf(*screen, "Option");
    for (const char* field : {"bgmSlider", "seSlider", "voiceSlider"}) {
        SCOPED_TRACE(field);
        const ComponentDef* slider = ComponentOf(ById(scene, option->fields[field]), "Slider");
        ASSERT_NE(slider, nullptr);
        // JSON numbers compare by value, so 0 and 0.0 in the file both pass.
        EXPECT_EQ(slider->fields["minValue"], 0);
        EXPECT_EQ(slider->fields["maxValue"], 10);
        EXPECT_EQ(slider->fields["wholeNumbers"], true);
    }
    EXPECT_NE(ComponentOf(ById(scene, option->fields["verText"]), "Text"), nullptr);
}

}  // namespace
}  // namespace ew::test
