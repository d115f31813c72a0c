#pragma once

#include <string>

#include "platform/Component.h"
#include "platform/ui/Color.h"

namespace paso {

// A full-screen fog over the world that the camera on the same object draws, under the canvases.
// Its opacity grows with the density as exponential fog does, 1 - e^-density, scaled so that even
// the densest fog lets the world show through at maxOpacity.
class CameraFog : public Component {
public:
    float density = 0.0f;
    Color color = Color::FromBytes(214, 222, 235);
    float maxOpacity = 0.6f;

    // 0 without fog, approaching maxOpacity as the density grows.
    float Opacity() const;

    std::string Inspect() const override;
};

}  // namespace paso
