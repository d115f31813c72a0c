#pragma once

#include <string>

#include "platform/Component.h"
#include "platform/Ref.h"

namespace paso {
class GameObject;
}

namespace paso::game {

// The mark on the daily gift's button while today's gift waits, on the date the server last gave:
// a child who cannot read sees that the gift is ready. Looked at again every second, so a claim takes
// it away at once.
class GiftReadyMark : public paso::Component {
public:
    static constexpr float kRecheckSeconds = 1.0f;

    paso::Ref<paso::GameObject> mark;

    std::string Inspect() const override;

protected:
    void Update() override;

private:
    float untilCheck_ = 0.0f;
};

}  // namespace paso::game
