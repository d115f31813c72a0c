#pragma once

#include <vector>

#include "platform/Component.h"
#include "platform/Ref.h"

namespace paso::game {

// A stand-alone row of animated dots: each dot in turn is shown for a tenth of a second. It starts
// when it first becomes active if it is set active, and starts over only while it still is.
class ConnectingAnimationHandler : public paso::Component {
public:
    bool IsActive() const { return isActive; }

    bool isActive = false;
    std::vector<paso::Ref<paso::GameObject>> dots;

protected:
    void Start() override;

private:
    paso::Routine Animate();
};

}  // namespace paso::game
