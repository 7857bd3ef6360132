#pragma once
// The UI pass of a World. BeginFrame (the system is added after Input, so the frame's pointer
// state is there) turns the pointer's press, drag and release into control events: a press and a
// release over the same interactable control is a click; a slider's handle is part of its slider
// where it reaches past the slider's rectangle. The draw list of every active canvas is built when
// it is asked for after a Render (a frame that draws nothing, as a headless one, builds none). The
// hit test answers Input::IsPointerOverUi.
#include <SDL_events.h>

#include <filesystem>
#include <memory>
#include <string_view>
#include <vector>

#include "platform/core/EngineSystem.h"
#include "platform/core/Math.h"
#include "platform/core/Object.h"
#include "platform/ui/GlyphAtlas.h"
#include "platform/ui/UiDrawList.h"
#include "platform/ui/UiTree.h"

namespace ew {

class World;
class Font;
class Graphic;
class Selectable;
class InputField;

struct UiSystemOptions {
    std::filesystem::path fontPath;  // empty: texts draw nothing
};

class UiSystem : public EngineSystem {
public:
    // Installs the over-UI test on the World's Input system when there is one.
    explicit UiSystem(World& world, const UiSystemOptions& options = {});
    UiSystem(const UiSystem&) = delete;
    UiSystem& operator=(const UiSystem&) = delete;
    ~UiSystem() override;

    void BeginFrame(World& world) override;
    void Render(World&) override { drawListStale_ = true; }

    // The draw list as the UI stands at the first call after the last Render, or as of the last
    // BuildDrawList.
    const UiDrawList& drawList() {
        if (drawListStale_) BuildDrawList();
        return drawList_;
    }
    void BuildDrawList();

    // The topmost raycast target under a point (window pixels, origin top-left), or nullptr.
    Graphic* Raycast(Vec2 point) const;
    bool IsOverUi(Vec2 point) const { return Raycast(point) != nullptr; }

    // Text entry for the focused input field, and Escape or a phone's back key for RequestBack
    // (the windowed app passes SDL's events on; headless runs and tests call the rest directly).
    void HandleSdlEvent(const SDL_Event& event);
    // The back key: in the next BeginFrame, after the pointer, ends the focused field's editing if
    // one has the focus, else presses the way back of the topmost BackAction shown (see BackAction.h).
    void RequestBack() { backRequested_ = true; }
    void TypeText(std::string_view utf8);
    void Backspace();
    void Submit();
    InputField* focusedField() const { return focused_.Get(); }
    // Called by InputField as it gains and loses the focus.
    void Focus(InputField* field);
    void Unfocus(InputField* field);

    const Font* font() const { return font_.get(); }
    GlyphAtlas& atlas() { return atlas_; }

private:
    void PointerPass(World& world);
    // True when a way back was pressed.
    bool PressBack();
    // The platform's text input (on-screen keyboard, text events), when there is a video system.
    void SetTextInput(bool on);

    World& world_;
    std::shared_ptr<const Font> font_;
    GlyphAtlas atlas_;
    UiDrawList drawList_;
    bool drawListStale_ = false;
    std::vector<UiNode> nodes_;
    Handle<Selectable> pressed_;
    Handle<InputField> focused_;
    bool textInputOn_ = false;
    bool backRequested_ = false;
    // The over-UI test given to Input watches this, so it answers false once the system is gone.
    std::shared_ptr<UiSystem*> self_;
};

}  // namespace ew
