#pragma once
// A one-line text entry. A click focuses it (and starts the platform's text input); typed text
// arrives through the UI system; pressing elsewhere, Return or EndEdit ends the edit and runs the
// end-of-edit handlers with the text, as does hiding the field (at the start of the next frame, so
// that tearing the World down runs no handlers). characterLimit counts code points.
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/Object.h"
#include "platform/ui/Selectable.h"
#include "platform/ui/UiCall.h"

namespace ew {

class Text;
class GameObject;

class InputField : public Selectable {
public:
    int characterLimit = 0;          // 0: no limit
    Handle<Text> textComponent;      // shows the text
    Handle<GameObject> placeholder;  // shown while the text is empty
    std::vector<UiCall> onEndEdit;   // bound in scene data; run after the code handlers

    static void DescribeFields(FieldList<InputField>& f);

    const std::string& text() const { return text_; }
    // Cut to the character limit; runs the value-changed handlers when the text changes.
    void SetText(std::string_view text);
    bool isFocused() const { return focused_; }
    void ActivateInputField();
    void EndEdit();
    // Appends typed text (control characters dropped) up to the limit.
    void Type(std::string_view utf8);
    // Removes the last character.
    void Backspace();

    void AddValueChangedListener(std::function<void(const std::string&)> h) {
        valueChanged_.push_back(std::move(h));
    }
    void AddEndEditListener(std::function<void(const std::string&)> h) { endEdit_.push_back(std::move(h)); }

    void Awake() override;
    void OnClick() override { ActivateInputField(); }

private:
    void Apply(const std::string& text);
    void UpdateDisplay();

    std::string text_;
    bool focused_ = false;
    std::vector<std::function<void(const std::string&)>> valueChanged_;
    std::vector<std::function<void(const std::string&)>> endEdit_;
};

}  // namespace ew
