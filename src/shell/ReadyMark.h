#pragma once

#include <functional>
#include <string>

#include "platform/Component.h"
#include "platform/Ref.h"

namespace paso {
class Engine;
class GameObject;
}  // namespace paso

namespace paso::game {

// A mark on a button while something waits behind it (a medal to claim, today's gift): a child who
// cannot read sees that it is ready. Looked at again every second, so a claim elsewhere or a reward
// that meets a goal shows at once; the first look waits for the first frame, after the profile is read.
class ReadyMark : public paso::Component {
public:
    static constexpr float kRecheckSeconds = 1.0f;

    paso::Ref<paso::GameObject> mark;
    // Whether what the button leads to is ready; only reads.
    std::function<bool(paso::Engine&)> isReady;

    std::string Inspect() const override;

protected:
    void Update() override;

private:
    float untilCheck_ = 0.0f;
};

}  // namespace paso::game
