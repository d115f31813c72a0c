/*
 * Moves the ball in two phases split by isKicked: Update rolls it with the ground until the avatar
 * touches it, then KickBall gives its body a velocity towards Vivired's position at that moment.
 * Contacts are sorted in order: a DeadCollider removes the ball, the avatar kicks it, and Vivired
 * is angered and loses health before the ball bursts.
 */
#include "bosses/ViviredBall.h"

#include "bosses/Boss.h"
#include "bosses/Vivired.h"
#include "platform/Engine.h"
#include "platform/physics/Collider2D.h"
#include "platform/physics/Rigidbody2D.h"
#include "platform/ui/SpriteRenderer.h"
#include "play/DeadCollider.h"
#include "play/MoveTracker.h"
#include "play/Player.h"

namespace paso::game {

void ViviredBall::Start() {
    vivired = engine().FindObjectOfType<Vivired>();
    rbd = GetComponent<Rigidbody2D>();
    moveTracker_ = engine().FindObjectOfType<MoveTracker>();
}

void ViviredBall::Update() {
    // After the kick the body's velocity moves the ball, and the ground's drift must no longer be
    // added.
    if (isKicked || !moveTracker_) return;
    transform().Translate({-moveTracker_->platformSpeed * time().deltaTime(), 0.0f, 0.0f});
}

void ViviredBall::OnTriggerEnter2D(Collider2D& other) {
    // A destroyed ball is only marked at first; a further contact before it is gone must not hurt
    // Vivired twice.
    if (gameObject().IsMarkedForDestroy()) return;
    GameObject& body = other.gameObject();
    if (body.GetComponentInParent<DeadCollider>()) {
        engine().Destroy(gameObject());
        return;
    }
    if (body.GetComponent<Player>()) {
        isKicked = true;
        if (vivired) KickBall(vivired->transform());
        return;
    }
    Vivired* reached = body.GetComponentInParent<Vivired>();
    if (!reached) return;
    reached->Hit();
    if (vivired) {
        if (Boss* boss = vivired->GetComponent<Boss>()) boss->TakeDamage(damage);
    }
    if (explosionParticle) engine().Instantiate(explosionParticle, transform().position());
    engine().Destroy(gameObject());
}

void ViviredBall::KickBall(const Transform& target) {
    if (!launchSprite.empty()) {
        if (auto* sprite = gameObject().GetComponentInChildren<SpriteRenderer>())
            sprite->sprite = launchSprite;
    }
    if (!rbd) return;
    const Vector3 from = transform().position(), to = target.position();
    Vector2 way{to.x - from.x, to.y - from.y};
    const float length = way.Magnitude();
    // A unit direction makes the speed independent of the distance. With launchSpeed 12 and a
    // frame of 0.02 seconds, the ball flies at 12 * 100 * 0.02 = 24 units per second.
    if (length > 0.0f) way = way * (1.0f / length);
    // As the throw was tuned: the kick's speed follows the frame time of the kicking frame.
    rbd->SetVelocity(way * (launchSpeed * 100.0f * time().deltaTime()));
    engine().Destroy(gameObject(), kKickedLifetime);
}

std::string ViviredBall::Inspect() const {
    return std::string("{\"isKicked\":") + (isKicked ? "true" : "false") + "}";
}

}  // namespace paso::game
