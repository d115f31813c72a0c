#pragma once

#include <string>
#include <vector>

#include "platform/Component.h"

namespace paso {

// Presses the button on its object when one of the named virtual buttons goes down ("Submit" for
// Return and a controller's A), so a window's buttons work without a pointer. Only while the object is
// active and the button interactable, like a tap.
class ButtonShortcut : public Component {
public:
    std::vector<std::string> buttonNames;

protected:
    void Update() override;
};

}  // namespace paso
