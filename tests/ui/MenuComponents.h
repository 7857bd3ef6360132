#pragma once
// Components that offer UI actions, for the scene-data bindings of the tests.
#include <string>

#include "platform/core/World.h"
#include "platform/ui/UiActions.h"

namespace ew::test {

class Menu : public Component, public UiActions<Menu> {
public:
    static void DescribeUiActions(UiActionList<Menu>& a) {
        a.Action("OnClickStart", &Menu::OnClickStart).Action("OnClickQuit", &Menu::OnClickQuit);
    }
    void OnClickStart() { world().Log("start pressed on " + gameObject().name); }
    void OnClickQuit() { world().Log("quit pressed"); }
};

// A component type without actions.
class Plain : public Component {};

inline void RegisterMenuComponents(ComponentRegistry& registry) {
    registry.Register<Menu>("Menu");
    registry.Register<Plain>("Plain");
}

// A controller, and a canvas with a start button (centre of the screen) bound to it, a hidden
// button and a button under a cover that catches the pointer.
constexpr const char* kMenuScene = R"({"format": 1, "objects": [
  {"id": 1, "name": "Controller", "components": [{"type": "Menu"}, {"type": "Plain"}]},
  {"id": 2, "name": "Canvas", "components": [{"type": "Canvas"}], "children": [
    {"name": "Start", "components": [
      {"type": "RectTransform", "sizeDelta": [300, 120]},
      {"type": "UiImage"},
      {"type": "Button",
       "onClick": [{"target": {"ref": 1}, "component": "Menu", "method": "OnClickStart"}]}]},
    {"name": "Hidden", "active": false, "components": [
      {"type": "RectTransform", "anchoredPosition": [0, 400]},
      {"type": "UiImage"},
      {"type": "Button", "onClick": [{"target": {"ref": 1}, "component": "Menu", "method": "OnClickQuit"}]}]},
    {"name": "Covered", "components": [
      {"type": "RectTransform", "anchoredPosition": [0, -400]},
      {"type": "UiImage"},
      {"type": "Button", "onClick": [{"target": {"ref": 1}, "component": "Menu", "method": "OnClickQuit"}]}]},
    {"name": "Cover", "components": [
      {"type": "RectTransform", "anchoredPosition": [0, -400], "sizeDelta": [500, 500]},
      {"type": "UiImage", "color": [0, 0, 0, 0.5]}]}]}]})";

}  // namespace ew::test
