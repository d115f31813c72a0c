#pragma once

#include <string>

#include "platform/Component.h"

namespace paso::game {

// Replaces the current scene by name. The shell's scene loader, a layer above the profile,
// implements it; the profile's screens find it in the scene like any component.
class SceneLoader : public paso::Component {
public:
    virtual void Load(std::string sceneName) = 0;
};

}  // namespace paso::game
