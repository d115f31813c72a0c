/*
 * Refits the main camera whenever the screen's aspect changes. Start records the authored position
 * and size, and each fit is computed from those, never from the camera's current state, so
 * repeated resizing does not add up.
 */
#include "shell/AspectRatioController.h"

#include "platform/Engine.h"
#include "platform/ui/Camera.h"

namespace paso::game {

namespace {

constexpr float kWideScreen = 2.0f;
constexpr float kScreenAspect = 16.0f / 9.0f;
// The camera sits this far behind what it looks at.
constexpr float kCameraDepth = -10.0f;

// A 4:3 screen is measured against 16:9 and a 21:9 screen against 2:1; exactly 2.0 already counts
// as wide.
float DefaultAspectRatio(float aspect) { return aspect < kWideScreen ? kScreenAspect : kWideScreen; }

}  // namespace

AspectRatioController::Fit AspectRatioController::FitCamera(paso::Vector3 cameraPos, float defaultHeight,
                                                            float aspect, bool maintainWidth,
                                                            int adaptPosition) {
    const float defaultAspect = DefaultAspectRatio(aspect);
    const float defaultWidth = defaultAspect * defaultHeight;
    const float adapt = static_cast<float>(adaptPosition);
    // With height 5 on a 4:3 screen, the width to keep is 8.89 and the size becomes 6.67. An
    // adaptPosition of 1 then lowers the camera by 1.67, which holds the top edge at 5; -1 holds
    // the bottom edge and 0 keeps the centre. The aspect must not be zero.
    if (maintainWidth) {
        const float size = defaultWidth / aspect;
        return {size, cameraPos + paso::Vector3{0.0f, (defaultHeight - size) * adapt, kCameraDepth}};
    }
    return {defaultHeight,
            cameraPos + paso::Vector3{(defaultAspect * defaultHeight - aspect * defaultHeight) * adapt, 0.0f,
                                      kCameraDepth}};
}

void AspectRatioController::Start() {
    paso::Camera* camera = paso::Camera::Main(engine());
    // Without a camera defaultHeight stays 0, which makes LateUpdate do nothing from then on.
    if (!camera) return;
    cameraPos = camera->transform().position();
    defaultHeight = camera->orthographicSize;
    Apply(*camera, camera->aspect());
}

void AspectRatioController::LateUpdate() {
    paso::Camera* camera = paso::Camera::Main(engine());
    if (!camera || defaultHeight <= 0.0f) return;
    const float aspect = camera->aspect();
    if (aspect != appliedAspect_) Apply(*camera, aspect);
}

void AspectRatioController::Apply(paso::Camera& camera, float aspect) {
    defaultAspectRatio = DefaultAspectRatio(aspect);
    defaultWidth = defaultAspectRatio * defaultHeight;
    const Fit fit = FitCamera(cameraPos, defaultHeight, aspect, maintainWidth, adaptPosition);
    camera.orthographicSize = fit.orthographicSize;
    camera.transform().SetPosition(fit.position);
    appliedAspect_ = aspect;
}

}  // namespace paso::game
