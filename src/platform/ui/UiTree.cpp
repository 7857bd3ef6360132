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

Frame ChildFrame(const Frame& parent, const GameObject& object) {
    const auto* rt = object.GetComponent<RectTransform>();
    if (!rt) return parent;
    const Vec2 anchorLo = parent.min + rt->anchorMin * parent.size;
    const Vec2 anchorHi = parent.min + rt->anchorMax * parent.size;
    Frame f;
    f.size = rt->SizeIn(parent.size);
    const Vec2 pivotPoint = anchorLo + (anchorHi - anchorLo) * rt->pivot + rt->anchoredPosition;
    f.min = pivotPoint - rt->pivot * f.size;
    const Vec3 ls = object.transform().localScale();
    const Vec2 s{ls.x, ls.y};
    f.offset = parent.offset + parent.scale * (pivotPoint - s * pivotPoint);
    f.scale = parent.scale * s;
    return f;
}

void Walk(GameObject& object, const Canvas& canvas, const Frame& frame, std::vector<UiNode>& out) {
    if (!object.activeInHierarchy() || object.destroyPending()) return;
    out.push_back({&object, &canvas, ToPixels(frame), glm::abs(frame.scale)});
    for (Transform* child : object.transform().children()) {
        GameObject& c = child->gameObject();
        Walk(c, canvas, ChildFrame(frame, c), out);
    }
}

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

std::optional<UiRect> ScreenRectOf(const GameObject& object) {
    std::vector<const GameObject*> chain;  // from the object up to its outermost canvas
    const Canvas* canvas = nullptr;
    for (const Transform* t = &object.transform(); t; t = t->parent()) {
        chain.push_back(&t->gameObject());
        if (const auto* c = t->gameObject().GetComponent<Canvas>()) canvas = c;
    }
    if (!canvas) return std::nullopt;
    while (chain.back() != &canvas->gameObject()) chain.pop_back();
    Frame frame = CanvasFrame(*canvas);
    for (std::size_t i = chain.size() - 1; i-- > 0;) frame = ChildFrame(frame, *chain[i]);
    return ToPixels(frame);
}

}  // namespace ew
