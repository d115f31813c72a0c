/*
 * Turns a fog density into an opacity: density 1 with maxOpacity 0.6 gives about 0.38, and NaN or
 * less than zero gives none.
 */
#include "platform/ui/CameraFog.h"

#include <algorithm>
#include <cmath>

namespace paso {

float CameraFog::Opacity() const {
    if (!(density > 0.0f)) return 0.0f;
    return std::clamp(maxOpacity, 0.0f, 1.0f) * (1.0f - std::exp(-density));
}

std::string CameraFog::Inspect() const {
    return "{\"density\":" + std::to_string(density) + ",\"opacity\":" + std::to_string(Opacity()) + "}";
}

}  // namespace paso
