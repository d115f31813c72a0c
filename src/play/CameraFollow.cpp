/*
 * Moves the camera after its target at the fixed step and eases its view size. StartFollowPlayer
 * begins softly and IncreaseSmooth raises smoothSpeed frame by frame; once isIncreasing is false,
 * FixedUpdate picks the speed from the target's height and fall. smoothSpeed governs both the
 * movement and the zoom.
 */
#include "play/CameraFollow.h"

#include "platform/Engine.h"
#include "platform/Mathf.h"
#include "platform/Wait.h"
#include "platform/physics/Rigidbody2D.h"
#include "platform/ui/Camera.h"
#include "play/CameraScaler.h"

namespace paso::game {

void CameraFollow::Start() {
    mainCamera = GetComponent<Camera>();
    cameraSize = 6.0f;
}

void CameraFollow::StartFollowPlayer() {
    smoothSpeed = 0.1f;
    followingPlayer = true;
    isIncreasing = true;
    StartRoutine(IncreaseSmooth());
}

Routine CameraFollow::IncreaseSmooth() {
    // From 0.1 at one unit per second, the ramp takes about 2.9 seconds.
    while (smoothSpeed < 3.0f) {
        smoothSpeed += time().deltaTime();
        co_await NextFrame{};
    }
    isIncreasing = false;
}

void CameraFollow::FixedUpdate() {
    const float step = time().fixedDeltaTime();
    if (followingPlayer && targert) {
        const Vector3 target = targert->transform().position();
        // Below the tracking height the camera aims at y 0 plus the offset, so small jumps don't
        // move it vertically.
        float wantedY = 0.0f;
        if (target.y >= startTrackingYPos) {
            cameraSize = 7.0f;
            if (!isIncreasing) smoothSpeed = 2.0f;
            wantedY = target.y;
        } else {
            cameraSize = 6.0f;
            if (!isIncreasing) smoothSpeed = 3.0f;
        }
        const auto* body = targert->GetComponent<Rigidbody2D>();
        // Checked after the height cases so that a fast fall overrides their speed and the camera
        // keeps up.
        if (body && body->velocity().y < -26.0f && !isIncreasing) smoothSpeed = 4.0f;
        const Vector3 wanted = Vector3{target.x, wantedY, target.z} + offset;
        Vector3 p = transform().position();
        // Horizontal following is ten times as quick as vertical: at speed 3 and a 0.02 s step the
        // factors are 0.6 and 0.06.
        p.x = Mathf::Lerp(p.x, wanted.x, smoothSpeed * 10.0f * step);
        p.y = Mathf::Lerp(p.y, wanted.y, smoothSpeed * step);
        p.z = target.z + offset.z;
        transform().SetPosition(p);
        if (DeadCollider) {
            Vector3 zone = DeadCollider->transform().position();
            // The zone follows sideways only and keeps its own height.
            zone.x = p.x;
            DeadCollider->transform().SetPosition(zone);
        }
    }
    // The zoom runs even when no target is followed.
    if (mainCamera) {
        // On a screen narrower than the scaler's reference the view grows to keep the reference
        // width: a 4:3 phone sees as far ahead as a 16:9 one.
        const auto* scaler = GetComponent<CameraScaler>();
        const float fit = scaler ? scaler->WidthFit(mainCamera->aspect()) : 1.0f;
        mainCamera->orthographicSize =
            Mathf::Lerp(mainCamera->orthographicSize, cameraSize * fit, smoothSpeed * step);
    }
}

std::string CameraFollow::Inspect() const {
    return std::string("{\"followingPlayer\":") + (followingPlayer ? "true" : "false") +
           ",\"smoothSpeed\":" + std::to_string(smoothSpeed) +
           ",\"cameraSize\":" + std::to_string(cameraSize) + "}";
}

}  // namespace paso::game
