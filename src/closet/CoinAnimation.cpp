/*
 * Flies the coin with two tweens of equal length, one for the path and one for the scale, and lets
 * the end of the scale tween finish the flight through CoinMove. Awake records the icon's place
 * and the coin's start and scale once; later showings reuse them.
 */
#include "closet/CoinAnimation.h"

#include "audio/AudioManager.h"
#include "foundation/ClassicConst.h"
#include "foundation/Tags.h"
#include "platform/core/GameObject.h"
#include "platform/core/World.h"
#include "platform/tween/Ease.h"
#include "platform/tween/TweenManager.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/UiTree.h"
#include "platform/ui/UiTweens.h"

namespace ew {

namespace {

// An object without a canvas point leaves the caller's present value in force.
Vec3 CanvasPoint3(const GameObject& object, Vec3 otherwise) {
    const auto p = CanvasPointOf(object);
    return p ? Vec3{p->x, p->y, 0} : otherwise;
}

}  // namespace

void CoinAnimation::Awake() {
    // 1.
    coinImg = world().FindWithTag(Tag::CoinImg);
    if (GameObject* icon = coinImg.Get()) coinImgPos = CanvasPoint3(*icon, coinImgPos);
    coinStartPos = CanvasPoint3(gameObject(), coinStartPos);
    coinStartScale = transform().localScale();
}

// For an icon at (100, 50) the curve bends through (100.1, 49.6).
Vec3 CoinAnimation::MiddlePoint() const {
    return {coinImgPos.x + 0.1f, coinImgPos.y - 0.4f, coinImgPos.z};
}

void CoinAnimation::OnEnable() {
    auto* tweens = world().GetSystem<TweenManager>();
    if (!tweens) return;
    // 2.
    if (auto* rt = gameObject().GetComponent<RectTransform>()) {
        const Vec3 middle = MiddlePoint();
        _tween = UiPath(*tweens, *rt, {{middle.x, middle.y}, {coinImgPos.x, coinImgPos.y}}, kFlightSeconds,
                        PathType::CatmullRom)
                     .SetEase(Ease::OutQuad);
    }
    // The end hangs on this tween, so a coin without a RectTransform, which gets no path, still
    // finishes and hides.
    scale_ =
        tweens->Scale(transform(), coinStartScale * 0.5f, kFlightSeconds).OnComplete([this] { CoinMove(); });
}

// Stops both tweens when the coin is hidden midway, so neither keeps changing a hidden coin.
void CoinAnimation::OnDisable() {
    _tween.Kill();
    scale_.Kill();
}

void CoinAnimation::CoinMove() {
    // 3.
    if (AudioManager* audio = AudioManager::Instance(world()))
        audio->PlaySE(ClassicConst::COIN_SE, ClassicConst::COIN_SE_VOLUME, 0);
    _tween.Kill();
    // Put back while hidden, so showing it again flies from the start.
    gameObject().SetActive(false);
    if (auto* rt = gameObject().GetComponent<RectTransform>())
        rt->anchoredPosition =
            AnchoredPositionAt(gameObject(), {coinStartPos.x, coinStartPos.y}).value_or(rt->anchoredPosition);
    transform().SetLocalScale(coinStartScale);
}

}  // namespace ew
