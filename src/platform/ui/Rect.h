/*
 * Does rectangle arithmetic from a stored corner and size, so changing x moves the far edge too.
 */
#pragma once

#include "platform/Vector2.h"

namespace paso {

// An axis-aligned rectangle: x and y are its minimum corner.
struct Rect {
    float x = 0.0f;
    float y = 0.0f;
    float width = 0.0f;
    float height = 0.0f;

    constexpr float xMax() const { return x + width; }
    constexpr float yMax() const { return y + height; }
    constexpr Vector2 min() const { return {x, y}; }
    constexpr Vector2 size() const { return {width, height}; }
    constexpr Vector2 center() const { return {x + width * 0.5f, y + height * 0.5f}; }
    // The far edges are excluded: x 0 with width 10 takes 0 but not 10, and a zero size contains
    // nothing.
    constexpr bool Contains(Vector2 p) const {
        return p.x >= x && p.x < x + width && p.y >= y && p.y < y + height;
    }
    // Compares the floats exactly, without tolerance.
    constexpr bool operator==(const Rect&) const = default;
};

}  // namespace paso
