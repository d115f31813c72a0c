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
// A stored band that is not found, or a link that does not come up within kLinkTimeoutSeconds (real
// seconds, as the band counts them), ends on
// a message with "Intentar de nuevo" and "Buscar otra pulsera"; so does a pass that does not end within
// kPassTimeoutSeconds. A pass the backend could not take ends on the offline message with a way on to
// the game (the day is already converted and is sent later).
class WristbandSearchBehaviour : public paso::Component {
public:
    void ValidateNextPanel();
    void OpenWristbandsListPanel();
    void OpenNextPanel();
    // The message card: its text and which of its three buttons show.
    void ShowMessage(const std::string& titleText, const std::string& text, bool retry, bool otherBand,
                     bool playOn);
    void Retry();
    void SearchOtherBand();

    static constexpr float kLinkTimeoutSeconds = 30.0f;
    static constexpr float kPassTimeoutSeconds = 60.0f;
    static constexpr const char* kOfflineText =
        "Sin conexión: tus pasos están guardados y se enviarán después.";
    static constexpr const char* kBandNotFoundText =
        "No encontramos tu pulsera. Acércala al teléfono, revisa que tenga batería e inténtalo de nuevo.";
    static constexpr const char* kJournalFailedText =
        "No pudimos guardar tus pasos en el teléfono. Inténtalo de nuevo en un momento.";

    std::string Inspect() const override;

    paso::Ref<paso::GameObject> bluetoothPanel;
    paso::Ref<paso::GameObject> wristbandInfoPanel;
    paso::Ref<paso::GameObject> wristbandsPanel;
    paso::Ref<paso::GameObject> connectingPanel;
    paso::Ref<paso::GameObject> avatarProgressionPanel;
    paso::Ref<paso::Button> bluetoothButton;
    paso::Ref<paso::Button> wristbandInfoButton;
    paso::Ref<paso::Text> title;
    paso::Ref<paso::GameObject> messagePanel;
    paso::Ref<paso::Text> messageText;
    paso::Ref<paso::Button> retryButton;
    paso::Ref<paso::Button> otherBandButton;
    paso::Ref<paso::Button> playOnButton;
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

    void StopDotsAnimation();

    bool dotsRunning_ = false;
    // The finder was asked to link to a band: from then on the link's time-out runs.
    bool connecting_ = false;
};

}  // namespace paso::game
