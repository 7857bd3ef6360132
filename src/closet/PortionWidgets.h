#pragma once
// What shows the player's potions: a potion button that keeps its lock while none is held (red
// coming from the start-up or Classic scene, blue elsewhere) and writes the count it read on its
// countText (two digits, as the closet shows potions), and the red and blue offers, which stay shown
// only while potions of their colour are held.
#include "platform/core/Component.h"
#include "platform/core/ComponentRegistry.h"
#include "platform/core/Object.h"

namespace ew {

class GameObject;
class Text;

class PortionButton : public Component {
public:
    int portionNum = 0;
    Handle<GameObject> lockImg;
    Handle<Text> countText;

    static void DescribeFields(FieldList<PortionButton>& f);

    void Start() override;
};

class RedPortionUI : public Component {
public:
    static void DescribeFields(FieldList<RedPortionUI>&) {}
    void OnEnable() override;
};

class BluePortionUI : public Component {
public:
    static void DescribeFields(FieldList<BluePortionUI>&) {}
    void OnEnable() override;
};

}  // namespace ew
