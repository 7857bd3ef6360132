#pragma once
// A lift platform that rides the walker up or down its shaft. The platform's parent has the shaft
// as its first child, a one-unit-tall part whose local y scale is the shaft's length; the platform
// rides between local y (length / 2 - 0.5) at the top and its mirror image at the bottom.
//
// When the walker's body enters the platform's trigger volume the walker says its lift line and
// becomes a child of the platform, the platform leaves the layer "Stage" (so the walker stands idle
// on it) and rides for 1.5 s with an out-quad ease: down when it stands exactly at the top, else up
// (also from part-way, reversing a ride down). When the ride ends the walker is handed back to the
// root of the lift's hierarchy and the platform is on "Stage" again.
#include "platform/core/Component.h"
#include "platform/core/ComponentRegistry.h"
#include "platform/core/Object.h"
#include "platform/tween/Tween.h"

namespace ew {

class Lift : public Component {
public:
    // Taken from the shaft when the lift starts.
    float topPos = 0;
    float underPos = 0;
    // A ride up, a ride down is under way.
    bool forTopFlg = false;
    bool forUnderFlg = false;
    Handle<GameObject> rootObj;

    static void DescribeFields(FieldList<Lift>& f);

    void Start() override;
    void OnTriggerEnter(Collider& other) override;
    void OnDisable() override;

private:
    Tween _tween;
    Handle<GameObject> rider_;  // the walker on the platform during a ride

    void Ride(float toLocalY);
    void Change();
};

}  // namespace ew
