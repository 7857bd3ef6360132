#pragma once
// What the flyers share (the witch and the crow): no extra gravity and no ground probe; they hover
// on a sine wave about the height they were placed at, all in phase (the wave runs on the game's
// time), and fly left and right, flipping at once where the probe ahead meets the stage.
//
// Hover: world y = centerPos + sin(2π t / roundTime) × roundHeight, unless a cast holds it.
// Fly (LEFT or RIGHT, while it can move): facing yaw -+90°, velocity (-+_moveSpeed, current y,
// current z), the flight flag set; the probe: a line from 1.7 above it, 1.2 along its forward axis,
// against stageLayer.
#include "enemies/EnemyBase.h"
#include "enemies/EnemyFields.h"
#include "enemies/EnemyKind.h"

namespace ew {

class Flyer : public EnemyKind {
public:
    using MOVE = EnemyBase::MOVE;

    float _moveSpeed = 4;
    MOVE _moveDirection = MOVE::LEFT;
    float centerPos = 0;           // the world y it was placed at
    PositiveSeconds roundTime{2};  // stage data: the hover's period
    float roundHeight = 0.5f;      // stage data: the hover's amplitude
    bool isWeponThrowNow = false;  // casting: the hover pauses

    void Fly(MOVE direction);

    void Awake() override;

    static constexpr float kProbeDistance = 1.2f;

protected:
    template <class T>
    requires std::is_base_of_v<Flyer, T>
    static void DescribeFlyerFields(FieldList<T>& f) {
        DescribeCommonFields(f);
        f.Field("_moveSpeed", &Flyer::_moveSpeed)
            .Enum("_moveDirection", &Flyer::_moveDirection, EnemyBase::MoveNames())
            .Field("centerPos", &Flyer::centerPos)
            .Field("roundTime", &Flyer::roundTime)
            .Field("roundHeight", &Flyer::roundHeight)
            .Field("isWeponThrowNow", &Flyer::isWeponThrowNow);
    }

    void Hover();
    // The animator flag set while flying.
    virtual const char* FlightFlag() const { return "Fly Forward"; }
};

}  // namespace ew
