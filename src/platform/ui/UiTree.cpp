/*
 * Lays the UI out from the root down: a canvas gives the first frame, each object derives its own
 * from its parent's, and a frame becomes a pixel rectangle only at the end. CollectUi does this
 * for whole trees, while FramesOf repeats the same steps along the one chain from an object to its
 * outermost canvas. CanvasPointOf and AnchoredPositionAt go through pixels to carry a point
 * between canvas units and a parent's units. Frames are not cached, so each call reflects the
 * components as they are now.
 */
#include "platform/ui/UiTree.h"

#include <algorithm>
#include <cmath>

#include "platform/core/World.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/RectTransform.h"

namespace ew {

namespace {

// A parent's rectangle in its own units and the map from those units to pixels: offset + scale * p.
struct Frame {
    Vec2 min{0, 0};
    Vec2 size{0, 0};
    Vec2 offset{0, 0};
    Vec2 scale{1, 1};
};

// The canvas map flips y, so the mapped corners arrive in swapped order; min and abs turn them
// into a top-left corner and a positive size. With offset (0, 600) and scale (2, -2), a frame at
// (10, 20) sized (100, 50) has corners (20, 560) and (220, 460), which gives x 20, y 460, width
// 200, height 100.
UiRect ToPixels(const Frame& f) {
    const Vec2 a = f.offset + f.scale * f.min;
    const Vec2 b = f.offset + f.scale * (f.min + f.size);
    return {std::min(a.x, b.x), std::min(a.y, b.y), std::abs(b.x - a.x), std::abs(b.y - a.y)};
}

Frame CanvasFrame(const Canvas& canvas) {
    const float k = canvas.ScaleFactor();
    // Canvas units run y up from the bottom-left; pixels y down from the top-left.
    return {{0, 0}, canvas.Size(), {0, canvas.ScreenSize().y}, {k, -k}};
}

// Where the object's pivot sits in its parent's units.
Vec2 PivotInParent(const Frame& parent, const RectTransform& rt) {
    // Anchors are fractions of the parent's rectangle and the pivot picks a point between them: in
    // a parent 200 wide starting at 0, anchors 0.25 and 0.75 give 50 and 150, and pivot 0.5 gives
    // 100. anchoredPosition is left out, so ChildFrame adds it and AnchoredPositionAt solves for
    // it.
    const Vec2 anchorLo = parent.min + rt.anchorMin * parent.size;
    const Vec2 anchorHi = parent.min + rt.anchorMax * parent.size;
    return anchorLo + (anchorHi - anchorLo) * rt.pivot;
}

Frame ChildFrame(const Frame& parent, const GameObject& object) {
    const auto* rt = object.GetComponent<RectTransform>();
    // Without a RectTransform the object takes over its parent's frame unchanged, and its local
    // scale has no effect on layout.
    if (!rt) return parent;
    Frame f;
    f.size = rt->SizeIn(parent.size);
    const Vec2 pivotPoint = PivotInParent(parent, *rt) + rt->anchoredPosition;
    f.min = pivotPoint - rt->pivot * f.size;
    const Vec3 ls = object.transform().localScale();
    const Vec2 s{ls.x, ls.y};
    // Local scale acts about the pivot, so the offset is shifted to keep pivotPoint on the same
    // pixel. With pivotPoint 100 and s 0.5 the shift is 50 parent units, and 50 + 0.5 * 100 is 100
    // again.
    f.offset = parent.offset + parent.scale * (pivotPoint - s * pivotPoint);
    f.scale = parent.scale * s;
    return f;
}

void Walk(GameObject& object, const Canvas& canvas, const Frame& frame, std::vector<UiNode>& out) {
    // Returning here drops the whole subtree, not just this object.
    if (!object.activeInHierarchy() || object.destroyPending()) return;
    out.push_back({&object, &canvas, ToPixels(frame), glm::abs(frame.scale)});
    for (Transform* child : object.transform().children()) {
        GameObject& c = child->gameObject();
        Walk(c, canvas, ChildFrame(frame, c), out);
    }
}

// The search starts at the parent so that a canvas does not find itself. It ignores enabled(), so
// a canvas nested in a disabled one still does not count as a root.
const Canvas* EnclosingCanvas(const GameObject& object) {
    for (const Transform* t = object.transform().parent(); t; t = t->parent())
        if (const auto* c = t->gameObject().GetComponent<Canvas>()) return c;
    return nullptr;
}

}  // namespace

std::vector<Canvas*> RootCanvases(const World& world) {
    std::vector<Canvas*> roots;
    for (Canvas* c : world.FindObjectsOfType<Canvas>())
        if (c->enabled() && !EnclosingCanvas(c->gameObject())) roots.push_back(c);
    std::stable_sort(roots.begin(), roots.end(),
                     [](const Canvas* a, const Canvas* b) { return a->sortOrder < b->sortOrder; });
    return roots;
}

void CollectUi(const World& world, std::vector<UiNode>& out) {
    out.clear();
    for (Canvas* canvas : RootCanvases(world)) Walk(canvas->gameObject(), *canvas, CanvasFrame(*canvas), out);
}

namespace {

// The frames of the canvas and of the object's parent, or std::nullopt outside canvases.
struct CanvasAndParent {
    Frame canvas;
    Frame parent;
    Frame object;
};

std::optional<CanvasAndParent> FramesOf(const GameObject& object) {
    std::vector<const GameObject*> chain;  // from the object up to its outermost canvas
    const Canvas* canvas = nullptr;
    // The walk goes on past the first canvas and overwrites it, so the outermost one remains.
    for (const Transform* t = &object.transform(); t; t = t->parent()) {
        chain.push_back(&t->gameObject());
        if (const auto* c = t->gameObject().GetComponent<Canvas>()) canvas = c;
    }
    if (!canvas) return std::nullopt;
    while (chain.back() != &canvas->gameObject()) chain.pop_back();
    CanvasAndParent f{CanvasFrame(*canvas), CanvasFrame(*canvas), CanvasFrame(*canvas)};
    // The last entry is the canvas, whose frame is already set, so the loop runs from size - 2
    // down to 0. For the canvas object itself the body never runs, and parent and object both stay
    // the canvas frame.
    for (std::size_t i = chain.size() - 1; i-- > 0;) {
        f.parent = f.object;
        f.object = ChildFrame(f.object, *chain[i]);
    }
    return f;
}

}  // namespace

std::optional<UiRect> ScreenRectOf(const GameObject& object) {
    const auto frames = FramesOf(object);
    if (!frames) return std::nullopt;
    return ToPixels(frames->object);
}

std::optional<Vec2> CanvasPointOf(const GameObject& object) {
    const auto frames = FramesOf(object);
    if (!frames) return std::nullopt;
    const Frame& o = frames->object;
    const auto* rt = object.GetComponent<RectTransform>();
    const Vec2 pivot = rt ? rt->pivot : Vec2{0.5f, 0.5f};
    // The pivot in pixels, then back through the canvas's own map.
    const Vec2 pixels = o.offset + o.scale * (o.min + pivot * o.size);
    return (pixels - frames->canvas.offset) / frames->canvas.scale;
}

std::optional<Vec2> AnchoredPositionAt(const GameObject& object, Vec2 canvasPoint) {
    const auto* rt = object.GetComponent<RectTransform>();
    const auto frames = FramesOf(object);
    if (!rt || !frames) return std::nullopt;
    const Frame& p = frames->parent;
    const Vec2 pixels = frames->canvas.offset + frames->canvas.scale * canvasPoint;
    const Vec2 inParent = (pixels - p.offset) / p.scale;
    return inParent - PivotInParent(p, *rt);
}

}  // namespace ew
