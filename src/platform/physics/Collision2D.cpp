/*
 * Answers questions about the other side of a contact by asking its collider.
 */
#include "platform/physics/Collision2D.h"

#include "platform/physics/Collider2D.h"

namespace paso {

GameObject& Collision2D::gameObject() const { return collider_->gameObject(); }

Rigidbody2D* Collision2D::rigidbody() const { return collider_->attachedRigidbody(); }

}  // namespace paso
