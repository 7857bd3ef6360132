/*
 * Turns the lighting of a candle into one action on the stage. Fire takes the state from Off to On
 * and picks the action by `mode`. FireOff undoes the state and the flame but not the action, so a
 * Wall candle that is put out and lit again moves its walls a further step. CandleAll calls back
 * into BirdcageMove and FireOff.
 */
#include "stage/Candle.h"

#include <cmath>

#include "platform/core/GameObject.h"
#include "platform/core/World.h"
#include "platform/tween/TweenManager.h"
#include "stage/Birdcage.h"
#include "stage/CandleAll.h"

namespace ew {

void Candle::DescribeFields(FieldList<Candle>& f) {
    f.Field("_targetWalls", &Candle::_targetWalls)
        .Field("_targetBirdCage", &Candle::_targetBirdCage)
        .Field("_candleAll", &Candle::_candleAll)
        .Field("_fireFX", &Candle::_fireFX)
        .Field("candleNo", &Candle::candleNo)
        .Enum("mode", &Candle::mode,
              {{"Wall", Mode::Wall}, {"BirdCage", Mode::BirdCage}, {"Order", Mode::Order}})
        .Enum("state", &Candle::state, {{"On", FireState::On}, {"Off", FireState::Off}});
}

void Candle::Start() {
    // A candle set On in the stage data shows its flame without running its action, and Fire
    // returns early on it until FireOff.
    if (GameObject* fx = _fireFX.Get()) fx->SetActive(state == FireState::On);
}

void Candle::Fire() {
    // 1.
    if (state == FireState::On) return;
    // 2.
    state = FireState::On;
    if (GameObject* fx = _fireFX.Get()) fx->SetActive(true);
    // 3.
    switch (mode) {
        case Mode::Wall:
            WallMove();
            break;
        case Mode::BirdCage:
            BirdcageMove();
            break;
        case Mode::Order:
            // The state must already be On here: the report that ends a failed attempt can call
            // FireOff on this same candle before it returns, and setting On afterwards would undo
            // that.
            if (CandleAll* all = _candleAll.Get()) all->SendCandleNo(candleNo);
            break;
    }
}

void Candle::FireOff() {
    state = FireState::Off;
    if (GameObject* fx = _fireFX.Get()) fx->SetActive(false);
}

void Candle::WallMove() {
    auto* tweens = world().GetSystem<TweenManager>();
    if (!tweens) return;
    for (const Handle<GameObject>& handle : _targetWalls) {
        GameObject* wall = handle.Get();
        if (!wall) continue;
        Transform& t = wall->transform();
        // Moved from where the wall stands in its parent, so a stage placed anywhere opens the same.
        const float x = t.localEulerAngles().x;
        // The same upright wall can read as 0 or as just under 360, so both ends count: 359.99995
        // is upright, 90 is not.
        const bool upright = std::abs(x) < 1e-4f || std::abs(x - 360.0f) < 1e-4f;
        if (upright)
            tweens->LocalMoveY(t, t.localPosition().y + kWallRise, kWallSeconds);
        else
            tweens->LocalMoveX(t, t.localPosition().x + kWallRise, kWallSeconds);
    }
}

void Candle::BirdcageMove() {
    if (Birdcage* cage = _targetBirdCage.Get()) cage->DoorOpen();
}

}  // namespace ew
