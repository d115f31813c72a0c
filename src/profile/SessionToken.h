#pragma once

#include <string>

#include "platform/Component.h"

namespace paso::game {

// The login token the profile's sync signs its requests with. The account layer, above the profile,
// implements it (the session store); the sync finds it in the scene like any component.
class SessionToken : public paso::Component {
public:
    // Empty when no login has stored one.
    virtual std::string AuthToken() = 0;
};

}  // namespace paso::game
