#pragma once

#include <string>

#include "platform/Component.h"
#include "platform/Vector2.h"
#include "platform/ui/Rect.h"

namespace paso {

// The rectangle of a user-interface element inside its parent's rectangle: anchors (0..1 of the
// parent, y up), a pivot (0..1 of its own size), a size delta and an anchored position.
// The object's Transform local position is kept equal to the pivot's offset from the parent's pivot,
// so code may place an element either way: a changed local position is taken over at the next read.
class RectTransform : public Component {
public:
    Vector2 anchorMin() const { return anchorMin_; }
    Vector2 anchorMax() const { return anchorMax_; }
    void SetAnchorMin(Vector2 v);
    void SetAnchorMax(Vector2 v);
    void SetAnchors(Vector2 min, Vector2 max);
    Vector2 pivot() const { return pivot_; }
    void SetPivot(Vector2 v);
    Vector2 sizeDelta() const { return sizeDelta_; }
    void SetSizeDelta(Vector2 v);
    Vector2 anchoredPosition() const;
    void SetAnchoredPosition(Vector2 v);

    // The size, whatever the anchors; setting it keeps the anchors and changes the size delta.
    Vector2 size() const;
    void SetSize(Vector2 size);
    void SetWidth(float width);
    void SetHeight(float height);

    // In its own coordinates, whose origin is the pivot.
    Rect rect() const;
    // The parent's rectangle in the parent's coordinates (the canvas for a top-level element).
    Rect ParentRect() const;

    // Called by the layout pass with the parent's rectangle: writes the local position the
    // anchored position gives (after taking over one that code set directly).
    void Sync(const Rect& parentRect);

    std::string Inspect() const override;

private:
    void AdoptLocalPosition(const Rect& parentRect) const;
    void WriteLocalPosition(const Rect& parentRect) const;

    Vector2 anchorMin_{0.5f, 0.5f};
    Vector2 anchorMax_{0.5f, 0.5f};
    Vector2 pivot_{0.5f, 0.5f};
    Vector2 sizeDelta_{100.0f, 100.0f};
    // Mutable: reads take over a local position set through the Transform.
    mutable Vector2 anchoredPosition_{};
    mutable Vector2 lastLocal_{};
};

}  // namespace paso
