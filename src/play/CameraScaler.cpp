/*
 * Works out, once in Awake, how the camera's orthographic size relates to the reference shape, and
 * changes that size only when the screen is no wider than the reference.
 */
#include "play/CameraScaler.h"

#include <algorithm>
#include <string>

#include "platform/GameObject.h"
#include "platform/ui/Camera.h"

namespace paso::game {

void CameraScaler::Awake() {
    mainCamera = GetComponent<Camera>();
    if (!mainCamera || referenceAspectRatio.y <= 0.0f) return;
    const float r = referenceAspectRatio.x / referenceAspectRatio.y;
    const float a = mainCamera->aspect();
    const float s = mainCamera->orthographicSize;
    if (a <= 0.0f || s <= 0.0f) return;
    resizeFactor = referenceHeightSize * r / (a * s);
    // With the default reference, an authored size of 6 and a 4:3 screen, r is 1.778 and a is
    // 1.333: the factor is 1.333 and the new size 8.
    if (r >= a) mainCamera->orthographicSize = resizeFactor * referenceHeightSize;
}

float CameraScaler::WidthFit(float aspect) const {
    if (referenceAspectRatio.y <= 0.0f || aspect <= 0.0f) return 1.0f;
    return std::max(1.0f, referenceAspectRatio.x / referenceAspectRatio.y / aspect);
}

std::string CameraScaler::Inspect() const {
    return "{\"referenceHeightSize\":" + std::to_string(referenceHeightSize) +
           ",\"resizeFactor\":" + std::to_string(resizeFactor) + "}";
}

}  // namespace paso::game
