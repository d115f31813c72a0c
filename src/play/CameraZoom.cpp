/*
 * Scales the zoom once in Start, by the factor CameraScaler has worked out in its Awake, then
 * eases the camera towards it.
 */
#include "play/CameraZoom.h"

#include <string>

#include "platform/GameObject.h"
#include "platform/Mathf.h"
#include "platform/Time.h"
#include "platform/ui/Camera.h"
#include "play/CameraScaler.h"

namespace paso::game {

void CameraZoom::Start() {
    mainCamera = GetComponent<Camera>();
    cameraScaler = GetComponent<CameraScaler>();
    if (cameraScaler) zoom *= cameraScaler->GetCameraResize();
}

void CameraZoom::Update() {
    if (!mainCamera) return;
    // Each frame covers a share of the gap still left: at 60 frames a second and a speed of 2,
    // about 3.3%.
    mainCamera->orthographicSize =
        Mathf::Lerp(mainCamera->orthographicSize, zoom, smoothSpeed * time().deltaTime());
}

std::string CameraZoom::Inspect() const {
    return "{\"zoom\":" + std::to_string(zoom) + ",\"smoothSpeed\":" + std::to_string(smoothSpeed) + "}";
}

}  // namespace paso::game
