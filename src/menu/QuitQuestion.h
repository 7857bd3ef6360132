#pragma once
// The question the home menu asks before the game ends: the back key on the home menu opens it
// (Ask), its yes button ends the application (Quit, through the device), its no button and the
// back key close it again (Stay).
#include "platform/core/Component.h"
#include "platform/core/ComponentRegistry.h"
#include "platform/core/GameObject.h"
#include "platform/core/Object.h"
#include "platform/ui/UiActions.h"

namespace ew {

class QuitQuestion : public Component, public UiActions<QuitQuestion> {
public:
    Handle<GameObject> panel;  // the question, hidden until asked

    void Ask();
    void Quit();
    void Stay();

    static void DescribeFields(FieldList<QuitQuestion>& f) { f.Field("panel", &QuitQuestion::panel); }
    static void DescribeUiActions(UiActionList<QuitQuestion>& a) {
        a.Action("Ask", &QuitQuestion::Ask)
            .Action("Quit", &QuitQuestion::Quit)
            .Action("Stay", &QuitQuestion::Stay);
    }
};

}  // namespace ew
