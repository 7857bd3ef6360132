/*
 * Routes pointer, text and back input to UI controls and builds the frame's draw list. All of it
 * rests on CollectUi's node list: drawing walks it forwards and the hit test backwards, so what is
 * drawn last is hit first. The pressed control and the focused field are kept between frames as
 * handles, which read as null once their object is destroyed. SDL events act on the focused field
 * at once, while a back request waits for BeginFrame.
 */
#include "platform/ui/UiSystem.h"

#include <SDL.h>

#include <utility>

#include "platform/core/World.h"
#include "platform/input/Input.h"
#include "platform/ui/BackAction.h"
#include "platform/ui/Font.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/InputField.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Selectable.h"
#include "platform/ui/Slider.h"
#include "platform/ui/UiDrawBuilder.h"

namespace ew {

namespace {

// The slider whose handle this object is: a handle at either end reaches half out of the slider's
// rectangle, and the player grabs it there too.
Graphic* SliderOfHandle(GameObject& object) {
    const auto* slider = object.GetComponentInParent<Slider>();
    if (!slider || !slider->IsInteractable()) return nullptr;
    const RectTransform* handle = slider->handleRect.Get();
    // Only the handle object itself counts, not its children or other parts of the slider.
    if (!handle || &handle->gameObject() != &object) return nullptr;
    Graphic* g = slider->TargetGraphic();
    return g && g->enabled() ? g : nullptr;
}

// The control a graphic belongs to: on its object or the nearest ancestor.
Selectable* ControlOf(Graphic& g) {
    return g.gameObject().GetComponentInParent<Selectable>();
}

bool PlatformTextInput() {
    // Without SDL's video system the text input calls are skipped, while textInputOn_ still
    // follows the focus.
    return SDL_WasInit(SDL_INIT_VIDEO) != 0;
}

}  // namespace

UiSystem::UiSystem(World& world, const UiSystemOptions& options)
    : world_(world), self_(std::make_shared<UiSystem*>(this)) {
    if (!options.fontPath.empty()) font_ = Font::FromFile(options.fontPath);
    if (Input* input = world.GetSystem<Input>()) {
        std::weak_ptr<UiSystem*> watch = self_;
        input->SetOverUiTest([watch](Vec2 bottomLeft) {
            const auto self = watch.lock();
            if (!self) return false;
            const Input* in = (*self)->world_.GetSystem<Input>();
            const float height = in ? static_cast<float>(in->ScreenHeight()) : 0.0f;
            // Input measures y from the bottom and the UI from the top: at a height of 720, y 700
            // becomes 20.
            return (*self)->IsOverUi({bottomLeft.x, height - bottomLeft.y});
        });
    }
}

UiSystem::~UiSystem() = default;

Graphic* UiSystem::Raycast(Vec2 point) const {
    std::vector<UiNode> nodes;
    CollectUi(world_, nodes);
    for (auto node = nodes.rbegin(); node != nodes.rend(); ++node) {
        if (!node->rect.Contains(point)) continue;
        const auto graphics = node->object->GetComponents<Graphic>();
        for (auto g = graphics.rbegin(); g != graphics.rend(); ++g)
            if ((*g)->raycastTarget && (*g)->enabled()) return *g;
        // Reached when none of the object's own graphics takes the point, so a handle without a
        // raycast target still leads to its slider.
        if (Graphic* slider = SliderOfHandle(*node->object)) return slider;
    }
    return nullptr;
}

void UiSystem::BeginFrame(World& world) {
    // A field that was disabled or hidden since the last frame gives up the focus before any input
    // is handled.
    if (InputField* f = focused_.Get(); f && !f->isActiveAndEnabled()) f->EndEdit();
    if (textInputOn_ && !focused_.Get()) SetTextInput(false);  // the focused field was destroyed
    PointerPass(world);
    // The exchange clears the request even when nothing takes it, so one key press acts at most
    // once.
    if (std::exchange(backRequested_, false)) {
        if (InputField* f = focused_.Get()) {
            f->EndEdit();
        } else {
            PressBack();
        }
    }
}

bool UiSystem::PressBack() {
    std::vector<UiNode> shown;
    CollectUi(world_, shown);
    for (auto node = shown.rbegin(); node != shown.rend(); ++node) {
        const auto* back = node->object->GetComponent<BackAction>();
        if (!back || !back->enabled()) continue;
        // The topmost way back decides: taken if a tap would reach it, else nothing happens.
        if (back->button.Get() == nullptr && !back->onBack.empty()) {
            Graphic* hit = Raycast(node->rect.center());
            // A hit outside this object's subtree means something covers its centre. No hit at all
            // does not block the calls.
            if (hit && !hit->transform().IsChildOf(node->object->transform())) return false;
            InvokeAll(back->onBack, *node->object);
            return true;
        }
        GameObject* button = back->button.Get();
        const auto rect = button && button->activeInHierarchy() ? ScreenRectOf(*button) : std::nullopt;
        Graphic* hit = rect ? Raycast(rect->center()) : nullptr;
        Selectable* control = hit ? ControlOf(*hit) : nullptr;
        // The button goes through the same hit test as a tap, so a graphic covering its centre
        // blocks it. A hit on a child graphic, such as a label, still resolves to the button.
        if (!control || &control->gameObject() != button || !control->IsInteractable()) return false;
        control->OnClick();
        return true;
    }
    return false;
}

void UiSystem::SetTextInput(bool on) {
    textInputOn_ = on;
    if (!PlatformTextInput()) return;
    if (on) {
        SDL_StartTextInput();
    } else {
        SDL_StopTextInput();
    }
}

void UiSystem::PointerPass(World& world) {
    const Input* input = world.GetSystem<Input>();
    if (!input) return;
    const Vec2 raw = input->PointerPosition();
    const Vec2 point{raw.x, static_cast<float>(input->ScreenHeight()) - raw.y};
    if (input->GetPointerDown()) {
        Graphic* hit = Raycast(point);
        Selectable* control = hit ? ControlOf(*hit) : nullptr;
        // Pressing anything but the focused field ends its editing, before the new control
        // receives the press.
        if (InputField* f = focused_.Get(); f && control != f) f->EndEdit();
        pressed_ = nullptr;
        if (control && control->IsInteractable()) {
            pressed_ = control;
            control->OnPointerDown(point, ScreenRectOf(control->gameObject()).value_or(UiRect{}));
        }
    } else if (input->GetPointer()) {
        // The drag goes to the control that was pressed, even when the pointer has left its
        // rectangle.
        if (Selectable* s = pressed_.Get(); s && s->IsInteractable())
            s->OnDrag(point, ScreenRectOf(s->gameObject()).value_or(UiRect{}));
    }
    // Not an else branch, so a tap that begins and ends within one frame still clicks.
    if (input->GetPointerUp()) {
        Selectable* s = pressed_.Get();
        pressed_ = nullptr;
        Graphic* hit = s ? Raycast(point) : nullptr;
        // The release must land on the control that took the press; sliding off before letting go
        // cancels the click.
        if (hit && ControlOf(*hit) == s && s->IsInteractable()) s->OnClick();
    }
}

void UiSystem::BuildDrawList() {
    drawListStale_ = false;
    // A second pass when the glyph atlas grew or started over midway, which moved earlier UVs.
    for (int pass = 0; pass < 2; ++pass) {
        drawList_.Clear();
        CollectUi(world_, nodes_);
        // All tints are set before anything is drawn, because a control's target graphic may sit
        // on an object that draws earlier. A disabled control puts back the default colour.
        for (const UiNode& node : nodes_) {
            for (Selectable* s : node.object->GetComponents<Selectable>()) {
                if (Graphic* g = s->TargetGraphic())
                    g->SetStateTint(s->enabled() ? s->StateTint(s == pressed_.Get()) : Color{});
            }
        }
        // Read before drawing, since drawing text can add glyphs to the atlas; a changed version
        // afterwards means quads already in the list may hold old UVs.
        const std::uint64_t atlasLayout = atlas_.layoutVersion();
        UiDrawBuilder builder(drawList_);
        UiDrawContext context{builder, font_.get(), atlas_};
        for (const UiNode& node : nodes_)
            for (Graphic* g : node.object->GetComponents<Graphic>())
                if (g->enabled()) g->Draw(context, node);
        if (atlas_.layoutVersion() == atlasLayout) break;
    }
}

void UiSystem::Focus(InputField* field) {
    InputField* previous = focused_.Get();
    if (previous == field) return;
    // Must precede EndEdit: when the previous field then calls Unfocus, it is no longer the
    // focused one, so the call returns early and text input stays on for the new field.
    focused_ = field;
    if (previous) previous->EndEdit();
    if (!textInputOn_) SetTextInput(true);
}

void UiSystem::Unfocus(InputField* field) {
    // Ignores a field that has already lost the focus to another.
    if (focused_.Get() != field) return;
    focused_ = nullptr;
    SetTextInput(false);
}

void UiSystem::TypeText(std::string_view utf8) {
    if (InputField* f = focused_.Get()) f->Type(utf8);
}

void UiSystem::Backspace() {
    if (InputField* f = focused_.Get()) f->Backspace();
}

void UiSystem::Submit() {
    if (InputField* f = focused_.Get()) f->EndEdit();
}

void UiSystem::HandleSdlEvent(const SDL_Event& event) {
    // Characters arrive as text events; key events serve only for back, erase and submit.
    if (event.type == SDL_TEXTINPUT) {
        TypeText(event.text.text);
    } else if (event.type == SDL_KEYDOWN) {
        const SDL_Keycode key = event.key.keysym.sym;
        if (key == SDLK_ESCAPE || key == SDLK_AC_BACK) {
            // Holding the key down asks for back once, whereas a held backspace keeps erasing.
            if (!event.key.repeat) RequestBack();
            return;
        }
        if (key == SDLK_BACKSPACE) Backspace();
        if (key == SDLK_RETURN || key == SDLK_KP_ENTER) Submit();
    }
}

}  // namespace ew
