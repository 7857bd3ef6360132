#pragma once
// A level or mode button's display: on its first frame it hides the lock picture of an open level, or
// shows how far the player is from opening it ("LV 012 / 020 CLEAR" and a progress bar). A tap on a
// locked button answers on screen as well as with the lock sound: the lock picture shakes, and
// hintText, when there is one, says for a moment what opens the button ("CLEAR 10 STAGES").
#include <string>

#include "platform/core/Component.h"
#include "platform/core/ComponentRegistry.h"
#include "platform/core/Object.h"
#include "platform/core/Task.h"
#include "platform/tween/Tween.h"

namespace ew {

class GameObject;
class Slider;
class Text;

class MenuButton : public Component {
public:
    static constexpr float kHintSeconds = 2.0f;

    int sceneSeparate = 0;  // the reached-stage count that opens this level
    Handle<GameObject> lockImg;
    Handle<Text> nowNum;
    Handle<Text> endNum;
    Handle<Text> info1;
    Handle<Text> info2;
    Handle<Slider> progressBar;
    Handle<Text> hintText;

    static void DescribeFields(FieldList<MenuButton>& f);

    void Start() override;
    // What a tap on the button shows while it is locked (the button's own click calls it).
    void LockedTap();

private:
    std::string HintLine() const;
    Task RestoreHint(int shown);

    bool locked_ = false;
    Tween shake_;
    std::string hintRestore_;
    int hintShown_ = 0;  // counts the hints shown, so only the latest one is put back
};

}  // namespace ew
