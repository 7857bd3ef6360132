#pragma once
// Named methods a component offers to UI events bound in scene data (a button's click calls
// "OnPlay" of the component type "Menu" on some object). A component type opts in by deriving
// from UiActions<itself> and listing its methods:
//
//   class Menu : public Component, public UiActions<Menu> {
//   public:
//       static void DescribeUiActions(UiActionList<Menu>& a) { a.Action("OnPlay", &Menu::OnPlay); }
//       void OnPlay();
//   };
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace ew {

class UiActionSource {
public:
    virtual ~UiActionSource() = default;
    virtual std::vector<std::string> UiActionNames() const = 0;
    bool HasUiAction(std::string_view name) const;
    // False when this component has no action of that name.
    virtual bool InvokeUiAction(std::string_view name) = 0;
};

template <class T>
class UiActionList {
public:
    using Method = void (T::*)();
    UiActionList& Action(std::string name, Method method) {
        entries.emplace_back(std::move(name), method);
        return *this;
    }
    std::vector<std::pair<std::string, Method>> entries;
};

template <class T>
class UiActions : public UiActionSource {
public:
    std::vector<std::string> UiActionNames() const override {
        std::vector<std::string> names;
        for (const auto& [name, method] : List().entries) names.push_back(name);
        return names;
    }
    bool InvokeUiAction(std::string_view name) override {
        for (const auto& [n, method] : List().entries) {
            if (n == name) {
                (static_cast<T*>(this)->*method)();
                return true;
            }
        }
        return false;
    }

private:
    // Built per call: actions run on taps, so a table kept anywhere would buy nothing.
    static UiActionList<T> List() {
        UiActionList<T> list;
        T::DescribeUiActions(list);
        return list;
    }
};

}  // namespace ew
