#pragma once

#include <string>
#include <vector>

#include "platform/Component.h"
#include "platform/Ref.h"

namespace paso {
class Button;
class Text;
}  // namespace paso

namespace paso::game {

class ConnectWristband;
class PlayerDataController;
class WristbandDataController;

// Drives the wristband screen: the Bluetooth hint, the band hint, the band list and the connecting
// panel with its dots. It enables the band finder, watches its status every half second, then watches
// the activity reader every second until the day is uploaded, and hands over to the progression panel.
// There is no time-out: a band that never links or a pass that never ends leaves the screen waiting.
class WristbandSearchBehaviour : public paso::Component {
public:
    void ValidateNextPanel();
    void OpenWristbandsListPanel();
    void OpenNextPanel();

    std::string Inspect() const override;

    paso::Ref<paso::GameObject> bluetoothPanel;
    paso::Ref<paso::GameObject> wristbandInfoPanel;
    paso::Ref<paso::GameObject> wristbandsPanel;
    paso::Ref<paso::GameObject> connectingPanel;
    paso::Ref<paso::GameObject> avatarProgressionPanel;
    paso::Ref<paso::Button> bluetoothButton;
    paso::Ref<paso::Button> wristbandInfoButton;
    paso::Ref<paso::Text> title;
    std::vector<paso::Ref<paso::GameObject>> dots;
    paso::Ref<PlayerDataController> playerDataController;
    paso::Ref<ConnectWristband> connectWristband;
    paso::Ref<WristbandDataController> wristbandDataController;
    paso::RoutineHandle connectionWatch;
    paso::RoutineHandle dotsAnimation;
    paso::RoutineHandle dataWatch;
    std::string connectionStatus = "No conectado.";
    bool isDisconnected = true;
    // How many dots animations were started, for tools and tests.
    int dotsAnimationsStarted = 0;

protected:
    void Awake() override;
    void OnDisable() override;

private:
    void SetTitle(const std::string& text);
    void EnableBandFinder();
    void StartDotsAnimation();
    paso::Routine ConnectionWatch();
    paso::Routine DotsAnimation();
    paso::Routine DataWatch();

    bool dotsRunning_ = false;
};

}  // namespace paso::game
