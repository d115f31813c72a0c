#pragma once

#include <string>

#include "platform/Component.h"
#include "platform/Ref.h"

namespace paso::game {

class ConnectWristband;

// Builds the band buttons of ConnectWristband's list, one under the other in the list content.
class WristbandConnectButtonController : public paso::Component {
public:
    // The label's address part: the last five characters, or the whole address when shorter.
    static std::string ButtonLabel(const std::string& name, const std::string& macAddress);

    // The button of the band at 1-based position wristbandIndex.
    void CreateWristbandButton(const std::string& name, const std::string& macAddress, int wristbandIndex);

    paso::Ref<paso::GameObject> content;
    paso::Ref<ConnectWristband> connectWristband;

protected:
    void Awake() override;
};

}  // namespace paso::game
