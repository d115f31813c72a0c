#pragma once

#include <vector>

#include "platform/Component.h"
#include "platform/GameObject.h"
#include "platform/Ref.h"

namespace paso::game {

// A holder of app-wide objects that live across scene changes. Every scene may carry one; the first
// to exist survives, later ones remove themselves without switching anything on.
class DontDestroyOnLoad : public paso::Component {
public:
    // Switched on in array order when the surviving holder is created.
    std::vector<paso::Ref<paso::GameObject>> scripts;

protected:
    void Awake() override;
};

}  // namespace paso::game
