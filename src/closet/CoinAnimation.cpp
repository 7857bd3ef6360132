#include "closet/CoinAnimation.h"

#include "audio/AudioManager.h"
#include "foundation/ClassicConst.h"
#include "foundation/Tags.h"
#include "platform/core/GameObject.h"
#include "platform/core/World.h"
#include "platform/tween/Ease.h"
#include "platform/tween/TweenManager.h"

namespace ew {

void CoinAnimation::Awake() {
    // 1.
    coinImg = world().FindWithTag(Tag::CoinImg);
    if (GameObject* icon = coinImg.Get()) coinImgPos = icon->transform().position();
    coinStartPos = transform().position();
    coinStartScale = transform().localScale();
}

Vec3 CoinAnimation::MiddlePoint() const {
    return {coinImgPos.x + 0.1f, coinImgPos.y - 0.4f, coinImgPos.z};
}

void CoinAnimation::OnEnable() {
    auto* tweens = world().GetSystem<TweenManager>();
    if (!tweens) return;
    // 2.
    _tween = tweens->Path(transform(), {MiddlePoint(), coinImgPos}, kFlightSeconds, PathType::CatmullRom)
                 .SetEase(Ease::OutQuad);
    scale_ = tweens->Scale(transform(), coinStartScale * 0.5f, kFlightSeconds).OnComplete([this] { CoinMove(); });
}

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
    transform().SetPosition(coinStartPos);
    transform().SetLocalScale(coinStartScale);
}

}  // namespace ew
