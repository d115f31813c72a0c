#pragma once

#include <vector>

#include "platform/Component.h"
#include "platform/Ref.h"

namespace paso::game {

// An endless row of background tiles (its children, left to right, each `backgroundSize` wide with
// its position at its centre): the row drifts with the tracker by `parallaxSpeed` (1 travels with
// it, like the far sky; 0 stands in the world), and the tile at the far end is moved to the near
// end before the view reaches the row's edge.
class ScrollingBackground : public Component {
public:
    float backgroundSize = 24.0f;
    float parallaxSpeed = 0.5f;
    // Optional: the camera tracks when none is set.
    Ref<GameObject> moveTracker;
    Ref<GameObject> camTransform;
    std::vector<Ref<GameObject>> patterns;
    float trackerOrigin = 0.0f;
    float viewZone = 10.0f;
    int leftIndex = 0;
    int rightIndex = 0;

    std::string Inspect() const override;

protected:
    void Start() override;
    void Update() override;

private:
    void ScrollLeft();
    void ScrollRight();
};

}  // namespace paso::game
