#pragma once

#include <string>

#include "platform/Component.h"
#include "platform/Ref.h"

namespace paso {
class GameObject;
}

namespace paso::game {

class MedalsHandler;

// The mark on the way to the museum (the home screen's button) while a medal waits there to be
// claimed: a child who cannot read sees that something is ready. Looked at again every second, as the
// home screen's own rewards (the daily gift's coins) can meet a medal.
class MedalReadyMark : public paso::Component {
public:
    static constexpr float kRecheckSeconds = 1.0f;

    paso::Ref<paso::GameObject> mark;

    std::string Inspect() const override;

protected:
    void Start() override;
    void Update() override;

private:
    void Refresh();

    paso::Ref<MedalsHandler> medals_;
    float untilCheck_ = 0.0f;
};

}  // namespace paso::game
