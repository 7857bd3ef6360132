#pragma once
// One button of the closet's grid: a copy of one catalogue record. The button's object has, by
// position, 0 the portrait, 1 the lock cover, 2 the tier strip. A press chooses an unlocked
// character, else opens the panel that says what unlocks it (or sells it).
#include <string>

#include "platform/core/Component.h"
#include "platform/core/ComponentRegistry.h"
#include "progression/CloakCharacter.h"

namespace ew {

class GameObject;

class CloakCharacterPanel : public Component {
public:
    static constexpr int kPortraitChild = 0;
    static constexpr int kLockChild = 1;
    static constexpr int kRealityChild = 2;

    int _charNo = 0;
    std::string _charName;
    int _realityNo = 0;
    std::string _realityName;
    bool _unlockState = false;
    int _unlockType = 0;
    int _unlockPoint = 0;

    void SetRecord(const CloakCharacter& record);
    CloakCharacter Record() const;
    GameObject* Child(int position) const;
    // A purchase: the record is unlocked and its lock cover goes, so the next press chooses it.
    void MarkUnlocked();

    void PushButton();

    static void DescribeFields(FieldList<CloakCharacterPanel>& f);

    void Awake() override;
    void Start() override;
};

}  // namespace ew
