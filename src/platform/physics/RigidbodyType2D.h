#pragma once

namespace paso {

enum class RigidbodyType2D {
    // Moved by forces, gravity and contacts.
    Dynamic,
    // Moved only by its velocity; pushes dynamic bodies but is not pushed back.
    Kinematic,
    // Does not move by itself; only a transform change places it elsewhere.
    Static,
};

}  // namespace paso
