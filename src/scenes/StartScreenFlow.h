#pragma once

#include "platform/Component.h"
#include "platform/Routine.h"

// The start scene's way on to the title screen once the shared objects are up. The account check
// takes its place when the account screens join the start scene.
class StartScreenFlow : public paso::Component {
public:
    float delay = 1.5f;

protected:
    void Start() override;

private:
    paso::Routine OpenTitle(float seconds);
};
