#pragma once

#include <string>

#include "platform/Component.h"
#include "platform/Json.h"

namespace paso::game {

// The smallest scene behaviour: counts frames and, after two seconds of game time, says it is ready.
// The foundation's end-to-end test drives it through the automation port.
class DemoCounter : public paso::Component {
public:
    int frames = 0;
    bool ready = false;
    std::string message = "esperando";
    PASO_JSON_FIELDS(frames, ready, message)

    std::string Inspect() const override { return paso::Json::Write(*this); }

protected:
    void Start() override;
    void Update() override { ++frames; }

private:
    paso::Routine BecomeReady(float seconds);
};

}  // namespace paso::game
