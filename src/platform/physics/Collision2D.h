#pragma once

#include <array>

#include "platform/Vector2.h"
#include "platform/physics/ContactPoint2D.h"

namespace paso {

class Collider2D;
class GameObject;
class Rigidbody2D;

// What a collision callback receives, seen from one side. `collider` is the other (incoming) collider,
// `otherCollider` the receiver's own, as in the usual game-engine naming. The pointers are valid during
// the callback; keep a Ref to hold on to them.
class Collision2D {
public:
    static constexpr int kMaxContacts = 2;

    Collision2D(Collider2D& collider, Collider2D& otherCollider, Vector2 relativeVelocity,
                const std::array<ContactPoint2D, kMaxContacts>& contacts, int contactCount)
        : collider_(&collider),
          otherCollider_(&otherCollider),
          relativeVelocity_(relativeVelocity),
          contacts_(contacts),
          contactCount_(contactCount) {}

    Collider2D& collider() const { return *collider_; }
    Collider2D& otherCollider() const { return *otherCollider_; }
    // The other object and its body (null when the other collider stands without one).
    GameObject& gameObject() const;
    Rigidbody2D* rigidbody() const;
    // The other side's velocity minus the receiver's at the first contact point (zero on exit).
    Vector2 relativeVelocity() const { return relativeVelocity_; }
    // No contact points on exit: the shapes no longer touch.
    int contactCount() const { return contactCount_; }
    const ContactPoint2D& GetContact(int index) const { return contacts_[static_cast<std::size_t>(index)]; }

private:
    Collider2D* collider_;
    Collider2D* otherCollider_;
    Vector2 relativeVelocity_;
    std::array<ContactPoint2D, kMaxContacts> contacts_;
    int contactCount_;
};

}  // namespace paso
