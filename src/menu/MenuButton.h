#pragma once
// A level button's display: on its first frame it hides the lock picture of an open level, or
// shows how far the player is from opening it ("LV 012 / 020 CLEAR" and a progress bar).
#include "platform/core/Component.h"
#include "platform/core/ComponentRegistry.h"
#include "platform/core/Object.h"

namespace ew {

class GameObject;
class Slider;
class Text;

class MenuButton : public Component {
public:
    int sceneSeparate = 0;  // the reached-stage count that opens this level
    Handle<GameObject> lockImg;
    Handle<Text> nowNum;
    Handle<Text> endNum;
    Handle<Text> info1;
    Handle<Text> info2;
    Handle<Slider> progressBar;

    static void DescribeFields(FieldList<MenuButton>& f);

    void Start() override;
};

}  // namespace ew
