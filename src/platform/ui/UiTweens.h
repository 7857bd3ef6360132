#pragma once
// Tweens of where a UI object stands. Layout places an object under a canvas by its RectTransform's
// anchoredPosition and never reads its Transform's position, so a widget that moves on screen
// tweens that. Points are given in the units of the object's outermost canvas, y up from its
// bottom-left corner: a target under another parent (a coin flying to the counter's icon) is
// reached wherever both sit and whatever the screen size (CanvasPointOf in UiTree.h gives such
// a point). Every tween is linked to the object, so
// it ends when the object is hidden or removed.
#include <vector>

#include "platform/core/Math.h"
#include "platform/tween/Path.h"
#include "platform/tween/Tween.h"

namespace ew {

class RectTransform;
class TweenManager;

// From the object's pivot through the canvas points, at constant speed along the curve.
Tween UiPath(TweenManager& tweens, RectTransform& target, const std::vector<Vec2>& canvasPoints,
             float duration, PathType type = PathType::Linear);
// anchoredPosition to `to` in count hops of height power (canvas units), as TweenManager's jumps.
Tween UiLocalJump(TweenManager& tweens, RectTransform& target, Vec2 to, float power, int count,
                  float duration);
// anchoredPosition.x to `to`.
Tween UiMoveX(TweenManager& tweens, RectTransform& target, float to, float duration);

}  // namespace ew
