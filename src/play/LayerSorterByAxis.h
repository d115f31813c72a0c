#pragma once

#include <cstdint>
#include <vector>

#include "platform/Component.h"
#include "platform/Ref.h"

namespace paso {
class SpriteRenderer;
}  // namespace paso

namespace paso::game {

// Which point of a renderer's picture decides its depth.
enum class SortingOrigin : std::int32_t {
    Pivot = 0,
    Bottom = 1,
    Top = 2,
    Left = 3,
    Right = 4,
};

enum class SortingAxis : std::int32_t {
    X = 0,
    Y = 1,
};

// Depth sorting of 2D art by position: every sprite of the scene gets the sorting order minus its
// coordinate × 100, so along Y lower art comes in front and along X art further left. It sorts once
// when created and then, unless it runs only once, every `_updateFrequency` seconds.
class LayerSorterByAxis : public Component {
public:
    bool _runOnlyOnce = false;
    SortingOrigin _sortingSelector = SortingOrigin::Pivot;
    SortingAxis _sortingAxis = SortingAxis::Y;
    float _timeLeft = 0.0f;
    float _updateFrequency = 0.1f;
    std::vector<Ref<SpriteRenderer>> _renderers;

    // The sorting order of one renderer under these settings.
    int SortingOrderOf(const SpriteRenderer& renderer) const;
    void Sort();

protected:
    void Awake() override;
    void LateUpdate() override;
};

}  // namespace paso::game
