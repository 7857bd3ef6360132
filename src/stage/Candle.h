#pragma once
// A candle (tag "Candle"). Fire lights it once (until put out) and does its mode's action: move
// its walls up (or, for a wall turned about x, sideways) by 3.5 over 2 s, open its birdcage, or
// report its number to the order puzzle (CandleAll), which opens the switch candle's cage when
// every candle was lit in order and puts them all out otherwise.
#include <optional>
#include <vector>

#include "foundation/FireTarget.h"
#include "platform/core/Component.h"
#include "platform/core/ComponentRegistry.h"
#include "platform/core/Object.h"

namespace ew {

class Birdcage;
class CandleAll;

class Candle : public Component, public FireTarget {
public:
    enum class FireState { On = 0, Off = 1 };
    enum class Mode { Wall = 0, BirdCage = 1, Order = 2 };
    static constexpr float kWallRise = 3.5f;
    static constexpr float kWallSeconds = 2.0f;

    // Stage data.
    std::vector<Handle<GameObject>> _targetWalls;
    Handle<Birdcage> _targetBirdCage;
    Handle<CandleAll> _candleAll;
    Handle<GameObject> _fireFX;
    int candleNo = 1;
    Mode mode = Mode::Wall;
    // State.
    FireState state = FireState::Off;

    void Fire();
    void FireOff();
    void WallMove();
    void BirdcageMove();
    void CatchFire(std::optional<Vec3>) override { Fire(); }

    static void DescribeFields(FieldList<Candle>& f);

    void Start() override;
};

}  // namespace ew
