#pragma once

#include <string>

namespace paso {
class Transform;
}  // namespace paso

namespace paso::game {

class CircleAnimationTransition;

// The circle transition as screens place it: a purple circle on the canvas that grows from a point
// until it covers a 21:9 screen, swaps the panels and shrinks away in one second. It is built hidden;
// showing its object plays it. Add it after the panels it swaps, so that it draws over them.
class CircleTransitionBuilder {
public:
    static constexpr float kDuration = 1.0f;

    static CircleAnimationTransition& Add(Transform& canvas, std::string name = "CircleTransition");
};

}  // namespace paso::game
