/*
 * Keeps the text of an entry field and tells listeners when it changes or the edit ends. Type and
 * Backspace go through SetText, which filters and cuts the text in Apply, refreshes the display,
 * then runs the handlers if the stored text differs.
 */
#include "platform/ui/InputField.h"

#include "platform/core/World.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiSystem.h"
#include "platform/ui/Utf8.h"

namespace ew {

void InputField::DescribeFields(FieldList<InputField>& f) {
    DescribeSelectable(f);
    f.Field("text", &InputField::text_)
        .Field("characterLimit", &InputField::characterLimit)
        .Field("textComponent", &InputField::textComponent)
        .Field("placeholder", &InputField::placeholder)
        .Field("onEndEdit", &InputField::onEndEdit);
}

void InputField::Awake() {
    Apply(text_);
    UpdateDisplay();
}

void InputField::Apply(const std::string& text) {
    std::vector<char32_t> cps;
    for (char32_t cp : DecodeUtf8(text))
        if (cp >= 0x20 && cp != 0x7F) cps.push_back(cp);
    if (characterLimit > 0 && cps.size() > static_cast<std::size_t>(characterLimit))
        cps.resize(static_cast<std::size_t>(characterLimit));
    text_ = EncodeUtf8(cps);
}

void InputField::SetText(std::string_view text) {
    const std::string before = text_;
    Apply(std::string(text));
    UpdateDisplay();
    // Compared after filtering, so typing at the limit or entering only control characters
    // notifies nobody.
    if (text_ == before) return;
    // Iterates over a copy, since a handler may add another listener and reallocate the vector.
    const auto handlers = valueChanged_;
    for (const auto& h : handlers) h(text_);
}

void InputField::Type(std::string_view utf8) {
    if (!IsInteractable()) return;
    SetText(text_ + std::string(utf8));
}

void InputField::Backspace() {
    if (!IsInteractable() || text_.empty()) return;
    // Works on code points, so a character of several bytes goes as a whole.
    std::vector<char32_t> cps = DecodeUtf8(text_);
    cps.pop_back();
    SetText(EncodeUtf8(cps));
}

void InputField::ActivateInputField() {
    if (!IsInteractable() || focused_) return;
    // Set before the UI system is told, so a nested call returns at once.
    focused_ = true;
    if (UiSystem* ui = world().GetSystem<UiSystem>()) ui->Focus(this);
}

void InputField::EndEdit() {
    if (!focused_) return;
    // Cleared first, so a handler that calls EndEdit again does not run the handlers twice.
    focused_ = false;
    if (UiSystem* ui = world().GetSystem<UiSystem>()) ui->Unfocus(this);
    const auto handlers = endEdit_;
    for (const auto& h : handlers) h(text_);
    InvokeAll(onEndEdit, gameObject());
}

void InputField::UpdateDisplay() {
    if (Text* t = textComponent.Get()) t->text = text_;
    if (GameObject* p = placeholder.Get()) p->SetActive(text_.empty());
}

}  // namespace ew
