#pragma once

#include "platform/Component.h"

namespace paso::game {

// The medal evaluator as the scene loader sees it: the museum's medal handler derives from it, so a
// build without the museum still loads every scene, the museum without a medal check.
class MedalsCheck : public paso::Component {
public:
    // Re-evaluates the medal conditions against the profile before the museum opens.
    virtual void CheckCondition() = 0;
};

}  // namespace paso::game
