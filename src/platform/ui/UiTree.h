#pragma once
// The laid-out UI of a World: every active object under an active canvas with its rectangle in
// window pixels, in drawing order (canvases by sort order, then depth first with later siblings
// and children above earlier ones). The hit test walks the same list from the end.
#include <optional>
#include <vector>

#include "platform/core/Math.h"
#include "platform/ui/UiRect.h"

namespace ew {

class World;
class GameObject;
class Canvas;

struct UiNode {
    GameObject* object = nullptr;
    const Canvas* canvas = nullptr;
    UiRect rect;
    Vec2 pixelsPerUnit{1, 1};  // the canvas scale times the objects' local scales, per axis
};

// Active canvases that are not inside another canvas, lowest sort order first (ties: creation order).
std::vector<Canvas*> RootCanvases(const World& world);
// Replaces out with the laid-out UI of every root canvas.
void CollectUi(const World& world, std::vector<UiNode>& out);
// The rectangle of an object under a canvas (whether active or not); std::nullopt outside canvases.
std::optional<UiRect> ScreenRectOf(const GameObject& object);
// The object's pivot in the units of its outermost canvas, y up from the canvas's bottom-left
// corner; std::nullopt outside canvases.
std::optional<Vec2> CanvasPointOf(const GameObject& object);
// The anchoredPosition that puts the object's pivot at canvasPoint (units as CanvasPointOf);
// std::nullopt outside canvases or without a RectTransform.
std::optional<Vec2> AnchoredPositionAt(const GameObject& object, Vec2 canvasPoint);

}  // namespace ew
