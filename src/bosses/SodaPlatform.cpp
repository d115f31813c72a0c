/*
 * Moves the platform left at the ground's current speed, or leaves it in place without a tracker,
 * and destroys it once it is 40 units left of the camera.
 */
#include "bosses/SodaPlatform.h"

#include "platform/Engine.h"
#include "platform/ui/Camera.h"
#include "play/MoveTracker.h"

namespace paso::game {

void SodaPlatform::Start() { moveTracker_ = engine().FindObjectOfType<MoveTracker>(); }

void SodaPlatform::Update() {
    if (moveTracker_) transform().Translate({-moveTracker_->platformSpeed * time().deltaTime(), 0.0f, 0.0f});
    const Camera* camera = Camera::Main(engine());
    if (camera && transform().position().x <= camera->transform().position().x - kBehindCamera) {
        engine().Destroy(gameObject());
    }
}

}  // namespace paso::game
