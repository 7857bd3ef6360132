#pragma once
// A control that runs its handlers when pressed and released over it while interactable.
#include <functional>
#include <vector>

#include "platform/ui/Selectable.h"
#include "platform/ui/UiCall.h"

namespace ew {

class Button : public Selectable {
public:
    std::vector<UiCall> onClick;  // bound in scene data; run after the code handlers

    static void DescribeFields(FieldList<Button>& f);

    void AddListener(std::function<void()> handler) { handlers_.push_back(std::move(handler)); }
    void RemoveAllListeners() { handlers_.clear(); }
    // Runs the handlers as a click does; nothing when not interactable.
    void Press();

    void OnClick() override { Press(); }

private:
    std::vector<std::function<void()>> handlers_;
};

}  // namespace ew
