/*
 * Rolls the bomb left with the ground and settles its first meaningful contact: a DeadCollider
 * removes it without effect, while the avatar is stunned, drained and knocked back, and the
 * camera's fog thickens. Other contacts leave it rolling.
 */
#include "bosses/ViviredBomb.h"

#include "platform/Engine.h"
#include "platform/physics/Collider2D.h"
#include "platform/ui/Camera.h"
#include "platform/ui/CameraFog.h"
#include "play/DeadCollider.h"
#include "play/MoveTracker.h"
#include "play/Player.h"

namespace paso::game {

// From 0, successive bombs give 0.4, 0.8, 1.2 and 1.6, after which the value stays.
float ViviredBomb::NextFogDensity(float density) {
    // Four steps of 0.4 add up to a hair above or below 1.6 in floats; a small margin keeps a fifth
    // bomb from adding a fifth step.
    return density < kFogCap - 1e-3f ? density + kFogStep : density;
}

void ViviredBomb::Start() {
    mainCamera = Camera::Main(engine());
    moveTracker_ = engine().FindObjectOfType<MoveTracker>();
}

void ViviredBomb::Update() {
    if (moveTracker_) transform().Translate({-moveTracker_->platformSpeed * time().deltaTime(), 0.0f, 0.0f});
}

void ViviredBomb::OnTriggerEnter2D(Collider2D& other) {
    // A second contact before removal would stun and drain again.
    if (gameObject().IsMarkedForDestroy()) return;
    GameObject& body = other.gameObject();
    if (body.GetComponentInParent<DeadCollider>()) {
        engine().Destroy(gameObject());
        return;
    }
    Player* player = body.GetComponent<Player>();
    if (!player) return;
    player->Stunt(stuntTime);
    player->DrainEnergy(damage);
    if (mainCamera) {
        if (auto* fog = mainCamera->GetComponent<CameraFog>()) fog->density = NextFogDensity(fog->density);
    }
    // An avatar left of the bomb gets the negated power, so the default x of 30 becomes -30.
    const Vector2 knock =
        transform().position().x > player->transform().position().x ? launchPower * -1.0f : launchPower;
    player->Hit(knock);
    if (explosiveParticle) engine().Instantiate(explosiveParticle, transform().position());
    engine().Destroy(gameObject());
}

}  // namespace paso::game
