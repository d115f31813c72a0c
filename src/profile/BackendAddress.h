#pragma once

#include <string>
#include <string_view>

#include "platform/Component.h"

namespace paso::game {

// Where the profile's sync sends its requests. The account layer, above the profile, implements it
// (the environment manager); the sync finds it in the scene like any component.
class BackendAddress : public paso::Component {
public:
    // The full address of a backend path such as "users/account".
    virtual std::string Address(std::string_view path) const = 0;
};

}  // namespace paso::game
