#include "play/Destroyer.h"

#include "platform/Engine.h"
#include "platform/physics/Collider2D.h"
#include "platform/physics/Collision2D.h"
#include "platform/physics/Rigidbody2D.h"

namespace paso::game {

namespace {

// The whole object a collider belongs to: a part's collider takes its body's owner along.
GameObject& Owner(Collider2D& collider) {
    Rigidbody2D* body = collider.attachedRigidbody();
    return body ? body->gameObject() : collider.gameObject();
}

}  // namespace

void Destroyer::OnCollisionEnter2D(const Collision2D& collision) {
    engine().Destroy(Owner(collision.collider()));
}

void Destroyer::OnTriggerEnter2D(Collider2D& other) { engine().Destroy(Owner(other)); }

}  // namespace paso::game
