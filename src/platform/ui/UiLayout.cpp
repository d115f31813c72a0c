/*
 * Turns the engine's active canvases into a flat list of placed elements for a screen size. Build
 * finds and sorts the canvases, then Visit walks each tree, handing down the parent's rectangle,
 * its transform to the screen and the clip gathered so far. An element is added before its
 * children, so the list runs from back to front. ScreenBounds and Hit work on a finished element;
 * Visit also uses ScreenBounds to turn a mask into a clip.
 */
#include "platform/ui/UiLayout.h"

#include <algorithm>

#include "platform/Engine.h"
#include "platform/GameObject.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/RectLayout.h"
#include "platform/ui/RectMask2D.h"
#include "platform/ui/RectTransform.h"

namespace paso {

namespace {

// No clip yet means unlimited, so the new rectangle is taken whole. Rectangles that don't meet
// give zero width or height, never a negative size: x from 0 to 10 against 20 to 30 gives x 20,
// width 0.
std::optional<Rect> Intersect(const std::optional<Rect>& a, const Rect& b) {
    if (!a) return b;
    const float x0 = std::max(a->x, b.x), y0 = std::max(a->y, b.y);
    const float x1 = std::min(a->xMax(), b.xMax()), y1 = std::min(a->yMax(), b.yMax());
    return Rect{x0, y0, std::max(0.0f, x1 - x0), std::max(0.0f, y1 - y0)};
}

// The rightmost factor applies first: a point is scaled and rotated about the pivot, then moved to
// the pivot's place in the parent.
Affine2D Placement(const Transform& t, Vector2 pivotPoint) {
    const Vector3 s = t.localScale();
    return Affine2D::Translate(pivotPoint) * Affine2D::Rotate(t.localRotation()) *
           Affine2D::Scale({s.x, s.y});
}

void Visit(Transform& t, const Rect& parentRect, const Affine2D& parentToScreen,
           const std::optional<Rect>& clip, Canvas* canvas, float scale, std::vector<UiElement>& out) {
    GameObject& o = t.gameObject();
    // Returning here drops the whole subtree, as the children are reached only through this call.
    if (!o.activeInHierarchy() || o.IsMarkedForDestroy()) return;
    UiElement e;
    e.object = &o;
    e.canvas = canvas;
    e.clip = clip;
    e.canvasScale = scale;
    if (RectTransform* rt = o.GetComponent<RectTransform>()) {
        rt->Sync(parentRect);
        const Rect r = RectLayout::Compute(parentRect, rt->anchorMin(), rt->anchorMax(), rt->pivot(),
                                           rt->anchoredPosition(), rt->sizeDelta());
        const Vector2 pivot = rt->pivot();
        const Vector2 pivotPoint{r.x + pivot.x * r.width, r.y + pivot.y * r.height};
        // The origin moves to the pivot, so rotation and scale turn around it: a 200×50 rectangle
        // with pivot (0.5, 0.5) becomes x -100 to 100, y -25 to 25.
        e.localRect = {-pivot.x * r.width, -pivot.y * r.height, r.width, r.height};
        e.toScreen = parentToScreen * Placement(t, pivotPoint);
    } else {
        // A plain object inside a canvas keeps its parent's rectangle, moved by its local position.
        e.localRect = parentRect;
        e.toScreen = parentToScreen * Placement(t, t.localPosition().xy());
    }
    out.push_back(e);
    // A mask narrows the clip of its descendants; its own element keeps the clip it received.
    std::optional<Rect> childClip = clip;
    if (const RectMask2D* mask = o.GetComponent<RectMask2D>(); mask && mask->isActiveAndEnabled()) {
        childClip = Intersect(clip, UiLayout::ScreenBounds(e));
    }
    const Rect rectForChildren = e.localRect;
    const Affine2D toScreen = e.toScreen;
    for (Transform* child : t.children())
        Visit(*child, rectForChildren, toScreen, childClip, canvas, scale, out);
}

}  // namespace

std::vector<UiElement> UiLayout::Build(Engine& engine, Vector2 screen) {
    std::vector<Canvas*> canvases;
    // Canvases are looked for on root objects only; a Canvas deeper in a tree is laid out like any
    // other element.
    for (Transform* root : engine.roots()) {
        GameObject& o = root->gameObject();
        if (!o.activeInHierarchy() || o.IsMarkedForDestroy()) continue;
        if (Canvas* c = o.GetComponent<Canvas>(); c && c->isActiveAndEnabled()) canvases.push_back(c);
    }
    // Stable, so canvases with equal sorting order keep the order of their roots.
    std::stable_sort(canvases.begin(), canvases.end(),
                     [](const Canvas* a, const Canvas* b) { return a->sortingOrder < b->sortingOrder; });
    std::vector<UiElement> out;
    for (Canvas* canvas : canvases) {
        const float scale = canvas->ScaleFactor(screen);
        const Rect root = canvas->RootRect(screen);
        // Canvas units (y up, origin bottom-left) to screen pixels (y down, origin top-left).
        const Affine2D canvasToScreen{scale, 0, 0, -scale, 0, screen.y};
        UiElement e;
        e.object = &canvas->gameObject();
        e.canvas = canvas;
        e.canvasScale = scale;
        // The canvas element has its origin at its centre: a 1920×1080 root spans -960 to 960 and
        // -540 to 540.
        e.localRect = {-root.width * 0.5f, -root.height * 0.5f, root.width, root.height};
        e.toScreen = canvasToScreen * Affine2D::Translate(root.center());
        out.push_back(e);
        for (Transform* child : canvas->transform().children())
            Visit(*child, e.localRect, e.toScreen, std::nullopt, canvas, scale, out);
    }
    return out;
}

Rect UiLayout::ScreenBounds(const UiElement& e) {
    const Rect& r = e.localRect;
    // All four corners are mapped because rotation and the y flip can make any of them the extreme
    // one. A 100×100 square turned by 45° at scale 1 gets a box about 141 wide.
    const Vector2 corners[4] = {e.toScreen.Map({r.x, r.y}), e.toScreen.Map({r.xMax(), r.y}),
                                e.toScreen.Map({r.xMax(), r.yMax()}), e.toScreen.Map({r.x, r.yMax()})};
    float x0 = corners[0].x, x1 = corners[0].x, y0 = corners[0].y, y1 = corners[0].y;
    for (const Vector2& c : corners) {
        x0 = std::min(x0, c.x);
        x1 = std::max(x1, c.x);
        y0 = std::min(y0, c.y);
        y1 = std::max(y1, c.y);
    }
    return {x0, y0, x1 - x0, y1 - y0};
}

bool UiLayout::Hit(const UiElement& e, Vector2 screenPoint) {
    if (e.clip && !e.clip->Contains(screenPoint)) return false;
    // Testing in the element's own coordinates keeps the hit exact for a rotated rectangle, where
    // the screen box would also take in its empty corners.
    const Vector2 local = e.toScreen.Inverse().Map(screenPoint);
    const Rect& r = e.localRect;
    return local.x >= r.x && local.x <= r.xMax() && local.y >= r.y && local.y <= r.yMax();
}

}  // namespace paso
