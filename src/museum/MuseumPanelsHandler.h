#pragma once

#include <string>

#include "platform/Component.h"
#include "platform/Ref.h"

namespace paso {
class Animator;
}

namespace paso::game {

class MuseumCanvasController;

// A museum panel that follows the active tab: shown while the tab of its name is active.
class MuseumPanelsHandler : public paso::Component {
public:
    paso::Ref<MuseumCanvasController> canvas;
    std::string panelName;
    paso::Ref<paso::Animator> animator;

    bool IsActive() const;
    void IsActive(bool value);

    std::string Inspect() const override;

protected:
    void Start() override;
    void FixedUpdate() override;
};

}  // namespace paso::game
