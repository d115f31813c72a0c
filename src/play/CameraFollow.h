#pragma once

#include "platform/Component.h"
#include "platform/Ref.h"
#include "platform/Vector3.h"

namespace paso {
class Camera;
}  // namespace paso

namespace paso::game {

// The level camera: it follows the running avatar ahead of it, keeps a low view until the avatar
// climbs above a height, widens the view up there, and carries the kill zone along under it.
class CameraFollow : public Component {
public:
    Ref<GameObject> targert;
    float smoothSpeed = 10.0f;
    Vector3 offset;
    float startTrackingYPos = 2.0f;
    bool followingPlayer = false;
    Ref<GameObject> DeadCollider;
    Ref<Camera> mainCamera;
    float cameraSize = 6.0f;
    bool isIncreasing = false;

    void StopFollowPlayer() { followingPlayer = false; }
    void StartFollowPlayer();
    Vector3 GetPlayerOffset() const { return offset; }

    std::string Inspect() const override;

protected:
    void Start() override;
    void FixedUpdate() override;

private:
    Routine IncreaseSmooth();
};

}  // namespace paso::game
