#pragma once

#include <string>

#include "platform/Component.h"
#include "platform/Ref.h"

namespace paso {
class Button;
}

namespace paso::game {

class MedalsDisplayHandler;

// The medal pager's "Next" or "Previous" button: live when the pager says so.
class MuseumPageButtonHandler : public paso::Component {
public:
    paso::Ref<MedalsDisplayHandler> pager;
    std::string buttonName = "Next";
    paso::Ref<paso::Button> button;
    int pageModifier = 1;

    void SetNextPage();

protected:
    void Start() override;
    void FixedUpdate() override;
};

}  // namespace paso::game
