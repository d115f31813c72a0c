#pragma once

namespace paso {

enum class ForceMode2D {
    // A force acting during the next physics step only: the velocity changes by force / mass × step.
    Force,
    // A change of momentum at once: the velocity changes by impulse / mass.
    Impulse,
};

}  // namespace paso
