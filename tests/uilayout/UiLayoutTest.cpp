// The layout of every screen and panel a player meets, on the real scenes at three screen shapes:
// each screen is reached by playing the game headless through the scenario runner, then its laid-out
// UI is checked. Visible buttons and texts (a text by the extent of its drawn glyphs) do not overlap
// one another; nothing is half under a panel; nothing visible leaves the screen, and no button or
// text comes within 3 % of its edges; under an open panel nothing can be pressed (asked of the real
// hit test). The checks read only the scene data, so every hidden panel of the scene is shown in
// turn over the stage and checked the same way.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <sstream>
#include <string>
#include <vector>

#include "app/Application.h"
#include "app/Scenario.h"
#include "app/ScenarioRunner.h"
#include "platform/core/GameObject.h"
#include "platform/core/World.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Selectable.h"
#include "platform/ui/Text.h"
#include "platform/ui/TextLayout.h"
#include "platform/ui/UiImage.h"
#include "platform/ui/UiSystem.h"
#include "platform/ui/UiTree.h"

namespace ew {
namespace {

struct Aspect {
    const char* name;
    int width, height;
};

// Phone portrait, a tall phone and a tablet.
constexpr Aspect kAspects[] = {{"9x16", 1080, 1920}, {"9x19_5", 1080, 2340}, {"3x4", 1440, 1920}};

// A screen and the steps that open it; panel: the open panel, under which nothing may be pressed.
struct Journey {
    const char* name;
    const char* save;
    const char* steps;  // "TAP" stands for a tap on the stage (the start tap)
    const char* panel;
};

#define EW_LAUNCH R"({"until": "classic.walker != null", "max_frames": 180}, {"seconds": 1.0})"
#define EW_PLAY EW_LAUNCH R"(, TAP, {"frames": 30})"
#define EW_CLOSET_STEPS R"(, {"click": "Canvas/MainUI/MainUIBottom/Home"}, {"click": "Canvas/ScrollHomeUI2/Closet"})"
#define EW_CLOSET EW_PLAY EW_CLOSET_STEPS R"(, {"until": "scene == Cloak", "max_frames": 5}, {"frames": 2})"
// The versus lobby without a server: its notice opens once the store's failed answer arrives from
// its worker thread, which takes more frames when the machine is loaded.
#define EW_LOBBY                                                                                              \
    EW_PLAY R"(, {"click": "Canvas/MainUI/MainUIBottom/Home"}, {"click": "Canvas/ScrollHomeUI2/Versus"})" \
        R"(, {"until": "scene == VSLobby", "max_frames": 5}, {"until": "active NoticeUI == true", "max_frames": 600})" \
        R"(, {"frames": 2})"
#define EW_LOBBY_SAVE R"({"TUTORIAL_CLASSIC": "1", "REACH_STAGE": "50", "LAST_GET_DATE": "20260101")"

const Journey kJourneys[] = {
    {"StageBeforeStart", R"({"TUTORIAL_CLASSIC": "1", "REACH_STAGE": "3", "STAGE": "3"})", EW_LAUNCH, ""},
    {"StageDuringPlay", R"({"TUTORIAL_CLASSIC": "1", "REACH_STAGE": "3", "STAGE": "3"})", EW_PLAY, ""},
    // After a retry the start prompt comes back at its largest scale.
    {"StageAfterRetry", R"({"TUTORIAL_CLASSIC": "1", "REACH_STAGE": "3", "STAGE": "3"})",
     EW_PLAY R"(, {"click": "Canvas/MainUI/MainUIBottom/Reload"},
        {"until": "active Canvas/TapStartUI == true", "max_frames": 300}, {"frames": 1})",
     ""},
    // Today's login bonus already claimed: the home menu itself, with the lives panel.
    {"HomeMenu", R"({"TUTORIAL_CLASSIC": "1", "REACH_STAGE": "3", "LAST_GET_DATE": "20260101"})",
     EW_PLAY R"(, {"click": "Canvas/MainUI/MainUIBottom/Home"}, {"frames": 30})", ""},
    // Not yet claimed: the calendar opens over the home menu, then the window of what was received.
    {"LoginCalendar", R"({"TUTORIAL_CLASSIC": "1", "REACH_STAGE": "3"})",
     EW_PLAY R"(, {"click": "Canvas/MainUI/MainUIBottom/Home"},
        {"until": "active Canvas/LoginBonusUI == true", "max_frames": 2}, {"frames": 30})",
     "Canvas/LoginBonusUI"},
    {"LoginReceived", R"({"TUTORIAL_CLASSIC": "1", "REACH_STAGE": "3"})",
     EW_PLAY R"(, {"click": "Canvas/MainUI/MainUIBottom/Home"},
        {"until": "active Canvas/LoginBonusUI == true", "max_frames": 2}, {"click": "Canvas/LoginBonusUI/Get"},
        {"until": "active Canvas/ItemGetUI == true", "max_frames": 10}, {"frames": 30})",
     "Canvas/ItemGetUI"},
    // A tap on a locked mode shakes its lock and says on the button what opens it.
    {"LockedModeTapped", R"({"TUTORIAL_CLASSIC": "1", "REACH_STAGE": "3", "LAST_GET_DATE": "20260101"})",
     EW_PLAY R"(, {"click": "Canvas/MainUI/MainUIBottom/Home"}, {"click": "Canvas/ScrollHomeUI2/Closet"},
        {"click": "Canvas/ScrollHomeUI2/Versus"}, {"frames": 30},
        {"until": "text Canvas/ScrollHomeUI2/Closet/Label == \"CLEAR 10 STAGES\"", "max_frames": 0})",
     ""},
    {"LevelList", R"({"TUTORIAL_CLASSIC": "1", "REACH_STAGE": "45", "LAST_GET_DATE": "20260101"})",
     EW_PLAY R"(, {"click": "Canvas/MainUI/MainUIBottom/Home"}, {"click": "Canvas/ScrollHomeUI2/Classic"},
        {"frames": 30})",
     ""},
    {"StageList", R"({"TUTORIAL_CLASSIC": "1", "REACH_STAGE": "45", "LAST_GET_DATE": "20260101"})",
     EW_PLAY R"(, {"click": "Canvas/MainUI/MainUIBottom/Home"}, {"click": "Canvas/ScrollHomeUI2/Classic"},
        {"click": "Canvas/ScrollHomeUI/Beginner"},
        {"until": "active StageSelect/StageListPanel == true", "max_frames": 0}, {"frames": 30})",
     "StageSelect/StageListPanel"},
    {"ClearPanel", R"({"TUTORIAL_CLASSIC": "1"})",
     EW_PLAY R"(, {"tap_object": "FireWall"}, {"until": "active Canvas/ClearUI == true", "max_frames": 700},
        {"seconds": 2.0})",
     "Canvas/ClearUI"},
    // Holding red potions, the clear panel also offers one, with the count beside it.
    {"ClearPanelRedPotions", R"({"TUTORIAL_CLASSIC": "1", "RED_PORTION": "7"})",
     EW_PLAY R"(, {"tap_object": "FireWall"}, {"until": "active Canvas/ClearUI == true", "max_frames": 700},
        {"until": "active Canvas/ClearUI/RedPortion == true", "max_frames": 0}, {"seconds": 2.0})",
     "Canvas/ClearUI"},
    // The closet: its grid and chosen character, a locked character's progress, the buy panel.
    {"Closet", R"({"TUTORIAL_CLASSIC": "1", "REACH_STAGE": "10", "LAST_GET_DATE": "20260101", "COIN": "1234567"})",
     EW_CLOSET R"(, {"frames": 30})", ""},
    {"ClosetProgressPanel", R"({"TUTORIAL_CLASSIC": "1", "REACH_STAGE": "10", "LAST_GET_DATE": "20260101"})",
     EW_CLOSET R"(, {"click": "Canvas/CharaGrid/Chara22/Button"}, {"until": "active UnlockUI == true", "max_frames": 2},
        {"frames": 30})",
     "UnlockUI"},
    {"ClosetBuyPanel", R"({"TUTORIAL_CLASSIC": "1", "REACH_STAGE": "10", "LAST_GET_DATE": "20260101", "COIN": "100"})",
     EW_CLOSET R"(, {"click": "Canvas/CharaGrid/Chara27/Button"}, {"until": "active UnlockUI == true", "max_frames": 2},
        {"frames": 30})",
     "UnlockUI"},
    // The versus lobby: the notice that the server cannot be reached, the lobby behind it, the name panel.
    {"VsLobbyNotice", EW_LOBBY_SAVE R"(, "PNAME": "Annabelle"})", EW_LOBBY, "NoticeUI"},
    {"VsLobby", EW_LOBBY_SAVE R"(, "PNAME": "Annabelle", "COIN": "1234567", "SCORE": "99999"})",
     EW_LOBBY R"(, {"click": "NoticeUI/Window/OK"}, {"frames": 30})", ""},
    {"VsLobbyNameEntry", EW_LOBBY_SAVE "}", EW_LOBBY R"(, {"click": "NoticeUI/Window/OK"}, {"frames": 30})",
     "InputUI"},
    {"Options", R"({"TUTORIAL_CLASSIC": "1", "REACH_STAGE": "3"})",
     EW_PLAY
     R"(, {"click": "Canvas/MainUI/MainUIBottom/Config"}, {"until": "scene == Option", "max_frames": 2},
        {"frames": 5})",
     ""},
};

#undef EW_LOBBY_SAVE
#undef EW_LOBBY
#undef EW_CLOSET
#undef EW_CLOSET_STEPS

std::string Replace(std::string text, const std::string& what, const std::string& with) {
    for (auto at = text.find(what); at != std::string::npos; at = text.find(what, at + with.size()))
        text.replace(at, what.size(), with);
    return text;
}

Scenario MakeScenario(const Journey& j, const Aspect& a) {
    // The start tap lands low on the stage, clear of the menus, as a player taps it.
    const std::string tap =
        "{\"tap\": [" + std::to_string(a.width / 2) + ", " + std::to_string(a.height * 78 / 100) + "]}";
    const std::string doc = std::string(R"({"scene": "Load", "screen": [)") + std::to_string(a.width) + ", " +
                            std::to_string(a.height) + R"(], "save": )" + j.save + R"(, "steps": [)" +
                            Replace(j.steps, "TAP", tap) + "]}";
    return Scenario::Parse(Json::parse(doc), std::string(j.name) + ".json");
}

std::string Describe(const UiRect& r) {
    std::ostringstream s;
    s << "(" << std::lround(r.x) << ", " << std::lround(r.y) << " " << std::lround(r.width) << "x"
      << std::lround(r.height) << ")";
    return s.str();
}

bool Intersect(const UiRect& a, const UiRect& b) {
    constexpr float kSlack = 1;  // shared edges and rounding are no overlap
    return a.x + kSlack < b.right() && b.x + kSlack < a.right() && a.y + kSlack < b.bottom() &&
           b.y + kSlack < a.bottom();
}

bool Inside(const UiRect& inner, const UiRect& outer) {
    constexpr float kSlack = 1;
    return inner.x >= outer.x - kSlack && inner.y >= outer.y - kSlack &&
           inner.right() <= outer.right() + kSlack && inner.bottom() <= outer.bottom() + kSlack;
}

bool IsAncestor(const GameObject& ancestor, const GameObject& object) {
    for (const Transform* t = object.transform().parent(); t; t = t->parent())
        if (&t->gameObject() == &ancestor) return true;
    return false;
}

bool Within(const GameObject& object, const GameObject* root) {
    return root && (&object == root || IsAncestor(*root, object));
}

// A visible button (its rectangle) or text (the extent of its drawn glyphs), in drawing order.
struct Element {
    GameObject* object;
    UiRect rect;
    std::size_t order;
    bool button;
};

// A picture that is no control's, visible or catching the pointer: a panel, a backdrop, a bar. It
// hides what it is drawn over whole; what it is drawn over in part is a fault.
struct Cover {
    GameObject* object;
    UiRect rect;
    std::size_t order;
};

struct Layout {
    std::vector<UiNode> nodes;
    std::vector<Element> elements;
    std::vector<Cover> covers;
    std::vector<UiRect> visible;  // every visible picture and text, for the screen's bounds
    std::vector<GameObject*> visibleObjects;
};

std::optional<UiRect> InkOf(const Text& text, const UiNode& node, UiSystem& ui) {
    if (!ui.font() || text.text.empty()) return std::nullopt;
    TextStyle style;
    style.pixelHeight = text.fontSize * node.pixelsPerUnit.y;
    style.alignment = text.alignment;
    style.wrap = text.wrap;
    style.lineSpacing = text.lineSpacing;
    const TextLayoutResult layout = LayoutText(*ui.font(), ui.atlas(), text.text, node.rect, style);
    if (layout.glyphs.empty()) return std::nullopt;
    float x0 = 1e9f, y0 = 1e9f, x1 = -1e9f, y1 = -1e9f;
    for (const GlyphQuad& q : layout.glyphs) {
        x0 = std::min(x0, q.rect.x);
        y0 = std::min(y0, q.rect.y);
        x1 = std::max(x1, q.rect.right());
        y1 = std::max(y1, q.rect.bottom());
    }
    const float outline = text.outlineWidth * node.pixelsPerUnit.y;
    return UiRect{x0 - outline, y0 - outline, x1 - x0 + 2 * outline, y1 - y0 + 2 * outline};
}

Layout Collect(World& world) {
    Layout out;
    UiSystem& ui = *world.GetSystem<UiSystem>();
    CollectUi(world, out.nodes);
    for (std::size_t i = 0; i < out.nodes.size(); ++i) {
        const UiNode& node = out.nodes[i];
        GameObject& object = *node.object;
        if (auto* button = object.GetComponent<Button>(); button && button->enabled())
            out.elements.push_back({&object, node.rect, i, true});
        for (Text* text : object.GetComponents<Text>()) {
            if (!text->enabled() || text->DrawColor().a <= 0.01f) continue;
            if (const auto ink = InkOf(*text, node, ui)) {
                out.elements.push_back({&object, *ink, i, false});
                out.visible.push_back(*ink);
                out.visibleObjects.push_back(&object);
            }
        }
        for (UiImage* image : object.GetComponents<UiImage>()) {
            if (!image->enabled()) continue;
            const bool shown = image->DrawColor().a > 0.01f;
            if (shown) {
                out.visible.push_back(node.rect);
                out.visibleObjects.push_back(&object);
            }
            if ((shown || image->raycastTarget) && !object.GetComponentInParent<Selectable>())
                out.covers.push_back({&object, node.rect, i});
        }
    }
    return out;
}

// Whether a cover drawn after the element hides it whole.
bool Hidden(const Element& e, const Layout& l) {
    return std::any_of(l.covers.begin(), l.covers.end(), [&](const Cover& c) {
        return c.order > e.order && !IsAncestor(*c.object, *e.object) && Inside(e.rect, c.rect);
    });
}

// Points spread over a rectangle (its inner part, so neighbours' shared edges do not count).
std::vector<Vec2> Samples(const UiRect& r) {
    std::vector<Vec2> points;
    constexpr int kSteps = 6;
    for (int i = 0; i <= kSteps; ++i)
        for (int k = 0; k <= kSteps; ++k)
            points.push_back({r.x + r.width * (0.02f + 0.96f * static_cast<float>(i) / kSteps),
                              r.y + r.height * (0.02f + 0.96f * static_cast<float>(k) / kSteps)});
    return points;
}

// Every fault of the screen as it is now; panel: the open panel ("" for none), under which nothing may
// be pressed (when modal, nowhere). With onlyPanel, faults that involve none of the panel's objects
// are left to the screen's own check.
std::vector<std::string> Check(Application& app, const std::string& screen, const std::string& panelPath,
                               bool panelIsModal, bool onlyPanel = false) {
    std::vector<std::string> faults;
    World& world = app.world();
    UiSystem& ui = *world.GetSystem<UiSystem>();
    const Layout l = Collect(world);
    const Vec2 size = app.screenSize();
    const UiRect screenRect{0, 0, size.x, size.y};
    const UiRect safe{size.x * 0.03f, size.y * 0.03f, size.x * 0.94f, size.y * 0.94f};
    const auto name = [](const GameObject& o) { return "'" + o.Path() + "'"; };
    const GameObject* panel = panelPath.empty() ? nullptr : world.Find(panelPath);
    if (!panelPath.empty() && (!panel || !panel->activeInHierarchy()))
        return {screen + ": the panel '" + panelPath + "' is not open"};
    const auto involved = [&](const GameObject& a, const GameObject* b = nullptr) {
        return !onlyPanel || Within(a, panel) || (b && Within(*b, panel));
    };

    for (std::size_t i = 0; i < l.visible.size(); ++i)
        if (!Inside(l.visible[i], screenRect) && involved(*l.visibleObjects[i]))
            faults.push_back(screen + ": " + name(*l.visibleObjects[i]) + " " + Describe(l.visible[i]) +
                             " leaves the screen " + Describe(screenRect));

    std::vector<const Element*> open;  // not hidden under a panel
    for (const Element& e : l.elements) {
        if (Hidden(e, l)) continue;
        open.push_back(&e);
        if (!Inside(e.rect, safe) && involved(*e.object))
            faults.push_back(screen + ": " + name(*e.object) + " " + Describe(e.rect) +
                             " comes within 3 % of the screen's edge " + Describe(safe));
        for (const Cover& c : l.covers)
            if (c.order > e.order && !IsAncestor(*c.object, *e.object) && Intersect(e.rect, c.rect) &&
                involved(*e.object, c.object))
                faults.push_back(screen + ": " + name(*e.object) + " " + Describe(e.rect) +
                                 " is partly under " + name(*c.object) + " " + Describe(c.rect));
    }
    for (std::size_t a = 0; a < open.size(); ++a) {
        for (std::size_t b = a + 1; b < open.size(); ++b) {
            const Element& x = *open[a];
            const Element& y = *open[b];
            if (x.object == y.object || IsAncestor(*x.object, *y.object) || IsAncestor(*y.object, *x.object))
                continue;
            if (Intersect(x.rect, y.rect) && involved(*x.object, y.object))
                faults.push_back(screen + ": " + name(*x.object) + " " + Describe(x.rect) + " overlaps " +
                                 name(*y.object) + " " + Describe(y.rect));
        }
    }

    if (!panel) return faults;
    const UiRect panelRect = ScreenRectOf(*panel).value_or(UiRect{});
    // Beside a panel that is not modal the screen stays usable; under its pictures, never.
    const auto underPanel = [&](Vec2 p) {
        return std::any_of(l.covers.begin(), l.covers.end(),
                           [&](const Cover& c) { return Within(*c.object, panel) && c.rect.Contains(p); });
    };
    for (const Element& e : l.elements) {
        if (!e.button || Within(*e.object, panel)) continue;
        const auto* button = e.object->GetComponent<Button>();
        if (!button->IsInteractable()) continue;
        for (const Vec2 p : Samples(e.rect)) {
            if (!panelIsModal && !underPanel(p)) continue;
            const Graphic* hit = ui.Raycast(p);
            if (hit && hit->gameObject().GetComponentInParent<Selectable>() == button) {
                faults.push_back(screen + ": " + name(*e.object) + " " + Describe(e.rect) +
                                 " can be pressed at (" + std::to_string(std::lround(p.x)) + ", " +
                                 std::to_string(std::lround(p.y)) + ") while " + name(*panel) + " " +
                                 Describe(panelRect) + " is open");
                break;
            }
        }
    }
    return faults;
}

std::string Join(const std::vector<std::string>& lines) {
    std::string out;
    for (const auto& line : lines) out += line + "\n";
    return out;
}

ScenarioResult Reach(Application& app, const Scenario& scenario) {
    ScenarioRunner runner(app);
    return runner.Run(scenario);
}

class ScreenLayout : public testing::TestWithParam<std::tuple<Journey, Aspect>> {};

TEST_P(ScreenLayout, ButtonsAndTextsFitTheScreenApartAndNothingUnderAPanelIsPressable) {
    const auto& [journey, aspect] = GetParam();
    const Scenario scenario = MakeScenario(journey, aspect);
    Application app(Application::HeadlessOptions(scenario, std::nullopt));
    const ScenarioResult r = Reach(app, scenario);
    ASSERT_TRUE(r.passed) << r.message;
    ASSERT_NE(app.world().GetSystem<UiSystem>()->font(), nullptr)
        << "texts are measured with the game's font";
    const std::string screen = std::string(journey.name) + " at " + aspect.name;
    const auto faults = Check(app, screen, journey.panel, true);
    EXPECT_TRUE(faults.empty()) << Join(faults);
}

// Each object of the stage's scene that is hidden during play and holds a panel (a raycast-target
// picture that is no control's) is shown alone over the stage, and checked where it involves the panel.
class HiddenPanelLayout : public testing::TestWithParam<Aspect> {};

TEST_P(HiddenPanelLayout, EachHiddenPanelShownOverTheStageFitsAndCoversWhatIsUnderIt) {
    const Aspect aspect = GetParam();
    const Scenario scenario = MakeScenario(kJourneys[1], aspect);
    Application app(Application::HeadlessOptions(scenario, std::nullopt));
    const ScenarioResult r = Reach(app, scenario);
    ASSERT_TRUE(r.passed) << r.message;
    World& world = app.world();
    std::vector<GameObject*> hidden;
    for (GameObject* root : world.RootObjects()) {
        std::vector<GameObject*> stack{root};
        while (!stack.empty()) {
            GameObject* o = stack.back();
            stack.pop_back();
            if (!o->activeSelf()) {
                hidden.push_back(o);  // its own hidden children open with it, by their code
                continue;
            }
            for (Transform* child : o->transform().children()) stack.push_back(&child->gameObject());
        }
    }
    std::vector<std::string> faults;
    int panels = 0;
    for (GameObject* object : hidden) {
        // Under a canvas, or holding canvases of its own (a panel set kept in an object of its own).
        const bool ui = ScreenRectOf(*object) || !object->GetComponentsInChildren<Canvas>(true).empty();
        const Transform* parent = object->transform().parent();
        if (!ui || (parent && !parent->gameObject().activeInHierarchy())) continue;
        object->SetActive(true);
        bool isPanel = false;
        for (UiImage* image : object->GetComponentsInChildren<UiImage>())
            isPanel =
                isPanel || (image->raycastTarget && !image->gameObject().GetComponentInParent<Selectable>());
        if (isPanel) {
            ++panels;
            const auto found =
                Check(app, object->Path() + " over the stage at " + aspect.name, object->Path(), false, true);
            faults.insert(faults.end(), found.begin(), found.end());
        }
        object->SetActive(false);
    }
    EXPECT_GT(panels, 0) << "the stage's scene has hidden panels (the clear panel among them)";
    EXPECT_TRUE(faults.empty()) << Join(faults);
}

std::string JourneyName(const testing::TestParamInfo<ScreenLayout::ParamType>& info) {
    return std::string(std::get<0>(info.param).name) + "_" + std::get<1>(info.param).name;
}

INSTANTIATE_TEST_SUITE_P(Screens, ScreenLayout,
                         testing::Combine(testing::ValuesIn(kJourneys), testing::ValuesIn(kAspects)),
                         JourneyName);
INSTANTIATE_TEST_SUITE_P(Screens, HiddenPanelLayout, testing::ValuesIn(kAspects),
                         [](const testing::TestParamInfo<Aspect>& p) { return std::string(p.param.name); });

}  // namespace
}  // namespace ew
