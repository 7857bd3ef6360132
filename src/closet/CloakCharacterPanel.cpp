/*
 * Keeps one character record on a grid button and lets its unlock flag decide what a press does.
 * The record comes in through SetRecord once the cell has been cloned, Awake binds the press and
 * Start lifts the lock cover, so the record must be in place before Start runs. A press then goes
 * to the CloakManager of the world.
 */
#include "closet/CloakCharacterPanel.h"

#include "closet/CloakManager.h"
#include "foundation/ClassicConst.h"
#include "menu/MenuSound.h"
#include "platform/core/GameObject.h"
#include "platform/core/World.h"
#include "platform/ui/Button.h"

namespace ew {

void CloakCharacterPanel::DescribeFields(FieldList<CloakCharacterPanel>& f) {
    f.Field("_charNo", &CloakCharacterPanel::_charNo)
        .Field("_charName", &CloakCharacterPanel::_charName)
        .Field("_realityNo", &CloakCharacterPanel::_realityNo)
        .Field("_realityName", &CloakCharacterPanel::_realityName)
        .Field("_unlockState", &CloakCharacterPanel::_unlockState)
        .Field("_unlockType", &CloakCharacterPanel::_unlockType)
        .Field("_unlockPoint", &CloakCharacterPanel::_unlockPoint);
}

void CloakCharacterPanel::SetRecord(const CloakCharacter& record) {
    _charNo = record._charNo;
    _charName = record._charName;
    _realityNo = record._realityNo;
    _realityName = record._realityName;
    _unlockState = record._unlockState;
    _unlockType = record._unlockType;
    _unlockPoint = record._unlockPoint;
}

CloakCharacter CloakCharacterPanel::Record() const {
    return {_charNo, _charName, _realityNo, _realityName, _unlockState, _unlockType, _unlockPoint};
}

// Null for a position outside the children; callers test the result, so a button built without a
// cover or a strip works without it.
GameObject* CloakCharacterPanel::Child(int position) const {
    const Transform& t = transform();
    if (position < 0 || static_cast<std::size_t>(position) >= t.childCount()) return nullptr;
    return &t.GetChild(static_cast<std::size_t>(position))->gameObject();
}

// Changes this button's copy and writes nothing to the save, so the purchase has to store the
// unlock itself.
void CloakCharacterPanel::MarkUnlocked() {
    _unlockState = true;
    if (GameObject* lock = Child(kLockChild)) lock->SetActive(false);
}

void CloakCharacterPanel::Awake() {
    // The button and this component share their object, so the handler never outlives it.
    if (auto* button = gameObject().GetComponent<Button>()) button->AddListener([this] { PushButton(); });
}

void CloakCharacterPanel::Start() {
    if (auto* button = gameObject().GetComponent<Button>()) button->interactable = true;
    if (_unlockState)
        if (GameObject* lock = Child(kLockChild)) lock->SetActive(false);
}

void CloakCharacterPanel::PushButton() {
    // Looked up at each press; with no manager in the world the sound still plays and nothing else
    // happens.
    CloakManager* manager = world().FindObjectOfType<CloakManager>();
    if (_unlockState) {
        PlayMenuSE(world(), ClassicConst::TAP_BUTTON_POSITIVE_SE, ClassicConst::TAP_BUTTON_POSITIVE_SE_VOLUME);
        if (manager) manager->CloakChange(_charNo, _charName, _realityNo, _realityName);
        return;
    }
    PlayMenuSE(world(), ClassicConst::POP_UP_SE, ClassicConst::POP_UP_SE_VOLUME);
    // Passes the button itself, not a copy of its record, because the buy button keeps a handle to
    // it and unlocks it after a purchase.
    if (manager) manager->ShowLocked(*this);
}

}  // namespace ew
