#pragma once
// A coin that flies to the coin counter's icon (the object tagged "CoinImg") each time it is shown:
// along a Catmull-Rom curve through a point beside the icon, in 0.7 s (out-quad), shrinking to half
// its scale meanwhile; when the shrink ends (CoinMove) it plays the coin sound, hides and goes back to
// its start. CoinAnimation2 bends its curve through another middle point. The coin and the icon are
// UI objects under different parents: coinImgPos and coinStartPos are their pivots in the canvas's
// units (y up from its bottom-left, z 0), and the flight moves the coin's anchoredPosition.
#include "platform/core/Component.h"
#include "platform/core/ComponentRegistry.h"
#include "platform/core/GameObject.h"
#include "platform/core/Math.h"
#include "platform/core/Object.h"
#include "platform/tween/Tween.h"

namespace ew {

class CoinAnimation : public Component {
public:
    static constexpr float kFlightSeconds = 0.7f;

    Handle<GameObject> coinImg;
    Vec3 coinImgPos{0, 0, 0};
    Vec3 coinStartPos{0, 0, 0};
    Vec3 coinStartScale{1, 1, 1};

    // End of the flight.
    void CoinMove();

    static void DescribeFields(FieldList<CoinAnimation>& f) { DescribeFlight(f); }

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

protected:
    // The flight's fields, shared with the coins that fly another curve.
    template <class T>
    static void DescribeFlight(FieldList<T>& f) {
        f.Field("coinImg", &CoinAnimation::coinImg)
            .Field("coinImgPos", &CoinAnimation::coinImgPos)
            .Field("coinStartPos", &CoinAnimation::coinStartPos)
            .Field("coinStartScale", &CoinAnimation::coinStartScale);
    }

    // The point the curve bends through on its way to the icon.
    virtual Vec3 MiddlePoint() const;

private:
    Tween _tween;
    Tween scale_;
};

}  // namespace ew
