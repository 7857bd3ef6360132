#include "stage/Fireplace.h"

#include "platform/core/GameObject.h"
#include "platform/physics/BoxCollider.h"

namespace ew {

void Fireplace::DescribeFields(FieldList<Fireplace>& f) {
    f.Field("_fireFX", &Fireplace::_fireFX)
        .Field("_volume", &Fireplace::_volume)
        .Field("_fire", &Fireplace::_fire);
}

void Fireplace::Start() {
    // The flame and the volume follow the lit state, whatever the stage data left shown.
    if (GameObject* fx = _fireFX.Get()) fx->SetActive(_fire);
    if (BoxCollider* volume = _volume.Get()) volume->SetEnabled(_fire);
}

void Fireplace::Fire() {
    if (_fire) return;
    _fire = true;
    if (GameObject* fx = _fireFX.Get()) fx->SetActive(true);
    if (BoxCollider* volume = _volume.Get()) volume->SetEnabled(true);
}

}  // namespace ew
