#pragma once

namespace paso {

// The axis along which a capsule's straight part runs.
enum class CapsuleDirection2D {
    Vertical,
    Horizontal,
};

}  // namespace paso
