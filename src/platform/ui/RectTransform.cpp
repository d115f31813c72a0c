/*
 * Keeps an element's anchored position and its Transform's local position in step. A position set
 * from outside is recognised by differing from the last one written here; it is taken over before
 * an anchor or pivot changes, then the local position is written again. Rectangles are worked out
 * up the parent chain when asked for, not stored.
 */
#include "platform/ui/RectTransform.h"

#include "platform/Engine.h"
#include "platform/GameObject.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/RectLayout.h"
#include "platform/ui/Renderer.h"

namespace paso {

namespace {

// Puts the origin at the pivot: 100 by 40 with pivot (0.5, 0) starts at (-50, 0).
Rect Centered(Vector2 size, Vector2 pivot) { return {-pivot.x * size.x, -pivot.y * size.y, size.x, size.y}; }

}  // namespace

Rect RectTransform::ParentRect() const {
    const Transform* parent = transform().parent();
    if (!parent) {
        if (const Canvas* canvas = GetComponent<Canvas>()) {
            // A canvas root's rectangle is the screen; its own anchors do not apply.
            return Centered(canvas->RootRect(Renderer::ScreenSize(engine())).size(), {0.5f, 0.5f});
        }
        return {};
    }
    const GameObject& p = parent->gameObject();
    if (const RectTransform* rt = p.GetComponent<RectTransform>()) return rt->rect();
    if (const Canvas* canvas = p.GetComponent<Canvas>()) {
        return Centered(canvas->RootRect(Renderer::ScreenSize(engine())).size(), {0.5f, 0.5f});
    }
    // Without a parent rectangle or canvas the parent is a zero rectangle, so the size is the size
    // delta alone.
    return {};
}

void RectTransform::AdoptLocalPosition(const Rect& parentRect) const {
    const Vector2 local = transform().localPosition().xy();
    if (local == lastLocal_) return;
    // For a parent from -400 to 400 with both x anchors at 0, a local x of -380 becomes an
    // anchored x of 20.
    anchoredPosition_ = local - RectLayout::AnchorReference(parentRect, anchorMin_, anchorMax_, pivot_);
    lastLocal_ = local;
}

void RectTransform::WriteLocalPosition(const Rect& parentRect) const {
    const Vector2 local =
        RectLayout::AnchorReference(parentRect, anchorMin_, anchorMax_, pivot_) + anchoredPosition_;
    const Vector3 old = transform().localPosition();
    transform().SetLocalPosition({local.x, local.y, old.z});
    // Remembered so that the next adoption does not take this write for a move made from outside.
    lastLocal_ = local;
}

void RectTransform::Sync(const Rect& parentRect) {
    AdoptLocalPosition(parentRect);
    WriteLocalPosition(parentRect);
}

Vector2 RectTransform::anchoredPosition() const {
    AdoptLocalPosition(ParentRect());
    return anchoredPosition_;
}

void RectTransform::SetAnchoredPosition(Vector2 v) {
    const Rect parent = ParentRect();
    AdoptLocalPosition(parent);
    anchoredPosition_ = v;
    WriteLocalPosition(parent);
}

// Changing anchors or the pivot keeps the anchored position, as layout tools do.
void RectTransform::SetAnchorMin(Vector2 v) {
    const Rect parent = ParentRect();
    // Must come before the anchor changes: a position set from outside was meant against the old
    // anchors.
    AdoptLocalPosition(parent);
    anchorMin_ = v;
    WriteLocalPosition(parent);
}

void RectTransform::SetAnchorMax(Vector2 v) {
    const Rect parent = ParentRect();
    AdoptLocalPosition(parent);
    anchorMax_ = v;
    WriteLocalPosition(parent);
}

void RectTransform::SetAnchors(Vector2 min, Vector2 max) {
    const Rect parent = ParentRect();
    AdoptLocalPosition(parent);
    anchorMin_ = min;
    anchorMax_ = max;
    WriteLocalPosition(parent);
}

void RectTransform::SetPivot(Vector2 v) {
    const Rect parent = ParentRect();
    AdoptLocalPosition(parent);
    pivot_ = v;
    WriteLocalPosition(parent);
}

// No position is rewritten: the anchor reference point does not depend on the size.
void RectTransform::SetSizeDelta(Vector2 v) { sizeDelta_ = v; }

Vector2 RectTransform::size() const { return rect().size(); }

void RectTransform::SetSize(Vector2 size) {
    const Rect parent = ParentRect();
    // Stretched over a parent 800 wide, a wanted width of 700 gives a delta of -100.
    sizeDelta_ = {size.x - (anchorMax_.x - anchorMin_.x) * parent.width,
                  size.y - (anchorMax_.y - anchorMin_.y) * parent.height};
}

void RectTransform::SetWidth(float width) { SetSize({width, size().y}); }

void RectTransform::SetHeight(float height) { SetSize({size().x, height}); }

Rect RectTransform::rect() const {
    if (!transform().parent()) {
        if (GetComponent<Canvas>()) return ParentRect();
    }
    const Rect parent = ParentRect();
    // Just the size is used, so the anchored position can be left at zero.
    const Rect r = RectLayout::Compute(parent, anchorMin_, anchorMax_, pivot_, {}, sizeDelta_);
    return Centered(r.size(), pivot_);
}

std::string RectTransform::Inspect() const {
    const Vector2 s = size();
    const Vector2 a = anchoredPosition();
    return "{\"width\":" + std::to_string(s.x) + ",\"height\":" + std::to_string(s.y) +
           ",\"anchoredX\":" + std::to_string(a.x) + ",\"anchoredY\":" + std::to_string(a.y) + "}";
}

}  // namespace paso
