#pragma once
// Keeps its object alive across scene loads from the moment it is created.
#include "platform/core/Component.h"
#include "platform/core/ComponentRegistry.h"
#include "platform/core/Object.h"

namespace ew {

class GameObject;

class PlayerCharacter : public Component {
public:
    Handle<GameObject> playerCharacter;

    static void DescribeFields(FieldList<PlayerCharacter>& f);

    void Awake() override;
};

}  // namespace ew
