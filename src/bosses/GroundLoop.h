#pragma once

#include "platform/Component.h"

namespace paso::game {

// The scrolling ground of a boss arena: its children are tiles side by side, carried left by the
// stage's MoveTracker; a tile that has left the view on the left goes to the end of the row, so a
// few tiles make a ground without end.
class GroundLoop : public Component {
public:
    // Width of one tile in world units; the tiles' positions are their left edges.
    float tileWidth = 2.0f;

protected:
    void LateUpdate() override;
};

}  // namespace paso::game
