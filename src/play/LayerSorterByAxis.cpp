/*
 * Sort collects the scene's sprites afresh and overwrites the sorting order of each with what
 * SortingOrderOf computes from its position. Awake sorts at once, and LateUpdate counts _timeLeft
 * down to repeat it. An order set elsewhere on a sprite therefore lasts only until the next sort.
 */
#include "play/LayerSorterByAxis.h"

#include <cmath>

#include "platform/Engine.h"
#include "platform/ui/Renderer.h"
#include "platform/ui/SpriteRenderer.h"

namespace paso::game {

void LayerSorterByAxis::Awake() {
    Sort();
    _timeLeft = _updateFrequency;
    if (_runOnlyOnce) SetEnabled(false);
}

void LayerSorterByAxis::LateUpdate() {
    _timeLeft -= time().deltaTime();
    if (_timeLeft > 0.0f) return;
    Sort();
    // The overshoot is dropped, so sorts are at least _updateFrequency apart.
    _timeLeft = _updateFrequency;
}

int LayerSorterByAxis::SortingOrderOf(const SpriteRenderer& renderer) const {
    const Vector3 position = renderer.transform().position();
    Vector2 point{position.x, position.y};
    if (_sortingSelector != SortingOrigin::Pivot) {
        // The picture's bounds in the world: its natural size over its pixels per unit, scaled.
        Vector2 size{0.0f, 0.0f};
        auto* drawing = engine().GetSystem<Renderer>();
        // Without a known picture size the size stays zero, and every origin falls back to the
        // object's position.
        if (const auto natural = drawing ? drawing->NaturalSize(renderer.sprite) : std::nullopt) {
            const Vector3 scale = renderer.transform().lossyScale();
            const float ppu = renderer.sprite.pixelsPerUnit > 0.0f ? renderer.sprite.pixelsPerUnit : 100.0f;
            // A mirrored sprite has a negative scale; the absolute value keeps bottom below top
            // and left before right.
            size = {std::fabs(natural->x / ppu * scale.x), std::fabs(natural->y / ppu * scale.y)};
        }
        // At y = 1 with pivot y 0 and height 2, the centre is at 2 and the bottom at 1.
        const Vector2 centre{position.x + (0.5f - renderer.sprite.pivot.x) * size.x,
                             position.y + (0.5f - renderer.sprite.pivot.y) * size.y};
        switch (_sortingSelector) {
            case SortingOrigin::Bottom:
                point = {centre.x, centre.y - size.y * 0.5f};
                break;
            case SortingOrigin::Top:
                point = {centre.x, centre.y + size.y * 0.5f};
                break;
            case SortingOrigin::Left:
                point = {centre.x - size.x * 0.5f, centre.y};
                break;
            case SortingOrigin::Right:
                point = {centre.x + size.x * 0.5f, centre.y};
                break;
            default:
                break;
        }
    }
    // A y of 1.25 gives -125 and a y of -0.5 gives 50, so the lower sprite gets the higher order.
    const float coordinate = _sortingAxis == SortingAxis::X ? point.x : point.y;
    // Halves round to even.
    return -static_cast<int>(std::nearbyint(coordinate * 100.0f));
}

void LayerSorterByAxis::Sort() {
    _renderers.clear();
    for (SpriteRenderer* r : engine().FindObjectsOfType<SpriteRenderer>()) _renderers.emplace_back(*r);
    for (const Ref<SpriteRenderer>& r : _renderers) {
        if (r) r->sortingOrder = SortingOrderOf(*r);
    }
}

}  // namespace paso::game
