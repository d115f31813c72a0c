#pragma once

#include <optional>
#include <string>
#include <utility>

#include "platform/Vector2.h"
#include "platform/ui/Rect.h"

namespace paso {

// A picture: an image file of the assets folder (PNG or SVG) or a region of it.
// An empty path draws a plain rectangle of the tint colour.
struct Sprite {
    Sprite() = default;
    explicit Sprite(std::string path_) : path(std::move(path_)) {}

    std::string path;
    // Pixels of the image at its natural size, y down from the top-left corner; none = the whole image.
    std::optional<Rect> region;
    // Natural pixels per world unit, for sprites drawn in the world.
    float pixelsPerUnit = 100.0f;
    // Where the object's position sits on the picture, 0..1 from the bottom-left corner.
    Vector2 pivot{0.5f, 0.5f};

    bool empty() const { return path.empty(); }
    bool operator==(const Sprite&) const = default;
};

}  // namespace paso
