#pragma once
// The flying coin whose curve rises to 1.1 times the icon's height before it reaches the icon.
#include "closet/CoinAnimation.h"

namespace ew {

class CoinAnimation2 : public CoinAnimation {
public:
    static void DescribeFields(FieldList<CoinAnimation2>& f) { DescribeFlight(f); }

protected:
    Vec3 MiddlePoint() const override { return {coinImgPos.x + 0.1f, coinImgPos.y * 1.1f, coinImgPos.z}; }
};

}  // namespace ew
