#include "band/WristbandSearchBehaviour.h"

#include "band/ConnectWristband.h"
#include "band/WristbandDataController.h"
#include "platform/Engine.h"
#include "platform/JsonWriter.h"
#include "platform/Wait.h"
#include "platform/ui/Button.h"
#include "platform/ui/Text.h"
#include "profile/PlayerDataController.h"

namespace paso::game {

namespace {

void Show(const paso::Ref<paso::GameObject>& object, bool shown) {
    if (object) object->SetActive(shown);
}

}  // namespace

void WristbandSearchBehaviour::Awake() {
    playerDataController = engine().FindObjectOfType<PlayerDataController>(true);
    const paso::Ref<WristbandSearchBehaviour> self = this;
    if (bluetoothButton) {
        bluetoothButton->onClick.RemoveAllListeners();
        bluetoothButton->onClick.AddListener([self] {
            if (!self) return;
            Show(self->bluetoothPanel, false);
            self->ValidateNextPanel();
        });
    }
    if (wristbandInfoButton) {
        wristbandInfoButton->onClick.RemoveAllListeners();
        wristbandInfoButton->onClick.AddListener([self] {
            if (!self) return;
            Show(self->wristbandInfoPanel, false);
            self->OpenWristbandsListPanel();
        });
    }
}

// Hiding the screen stops its routines, the dots among them.
void WristbandSearchBehaviour::OnDisable() { dotsRunning_ = false; }

void WristbandSearchBehaviour::SetTitle(const std::string& text) {
    if (title) title->text = text;
}

void WristbandSearchBehaviour::ValidateNextPanel() {
    if (!playerDataController || playerDataController->GetUserWristBandMac().empty()) {
        SetTitle("¿Cómo identificar tu ZR?");
        Show(wristbandInfoPanel, true);
        return;
    }
    connectionStatus = "Connecting check";
    SetTitle("Iniciando conexión.");
    Show(connectingPanel, true);
    StartDotsAnimation();
    EnableBandFinder();
    connectionWatch = StartRoutine(ConnectionWatch());
}

void WristbandSearchBehaviour::OpenWristbandsListPanel() {
    Show(wristbandsPanel, true);
    SetTitle("DISPOSITIVOS DISPONIBLES");
    EnableBandFinder();
    connectionWatch = StartRoutine(ConnectionWatch());
}

void WristbandSearchBehaviour::OpenNextPanel() {
    gameObject().SetActive(false);
    Show(avatarProgressionPanel, true);
}

void WristbandSearchBehaviour::EnableBandFinder() {
    connectWristband = engine().FindObjectOfType<ConnectWristband>(true);
    if (connectWristband) connectWristband->SetEnabled(true);
}

void WristbandSearchBehaviour::StartDotsAnimation() {
    if (dotsRunning_) return;
    dotsRunning_ = true;
    ++dotsAnimationsStarted;
    dotsAnimation = StartRoutine(DotsAnimation());
}

paso::Routine WristbandSearchBehaviour::ConnectionWatch() {
    while (isDisconnected) {
        connectionStatus = connectWristband ? connectWristband->GetStatus() : std::string();
        if (connectionStatus == "Connecting") {
            connectionStatus = "Connecting check";
            SetTitle("Iniciando conexión.");
            Show(wristbandsPanel, false);
            Show(connectingPanel, true);
            StartDotsAnimation();
        } else if (connectionStatus == "Connected") {
            isDisconnected = false;
            SetTitle("Pulsera conectada.");
            dataWatch = StartRoutine(DataWatch());
        }
        co_await paso::WaitSeconds{0.5f};
    }
}

paso::Routine WristbandSearchBehaviour::DotsAnimation() {
    for (;;) {
        if (dots.empty()) co_return;
        for (const auto& dot : dots) {
            Show(dot, true);
            co_await paso::WaitSeconds{0.1f};
            Show(dot, false);
        }
    }
}

paso::Routine WristbandSearchBehaviour::DataWatch() {
    SetTitle("Iniciando intercambio de datos.");
    co_await paso::WaitSeconds{5.0f};
    wristbandDataController = engine().FindObjectOfType<WristbandDataController>(true);
    SetTitle("Obteniendo datos de la pulsera.");
    for (;;) {
        if (!wristbandDataController)
            wristbandDataController = engine().FindObjectOfType<WristbandDataController>(true);
        connectionStatus = wristbandDataController ? wristbandDataController->GetStatus() : std::string();
        if (connectionStatus == "Done") {
            SetTitle("Datos obtenidos.");
            // After this routine has ended: hiding the screen stops its routines.
            const paso::Ref<WristbandSearchBehaviour> self = this;
            Invoke(0.0f, [self] {
                if (self) self->OpenNextPanel();
            });
            co_return;
        }
        co_await paso::WaitSeconds{1.0f};
    }
}

std::string WristbandSearchBehaviour::Inspect() const {
    paso::JsonWriter writer;
    writer.BeginObject();
    writer.Key("connectionStatus");
    writer.String(connectionStatus);
    writer.Key("isDisconnected");
    writer.Bool(isDisconnected);
    writer.Key("dotsAnimationsStarted");
    writer.Int(dotsAnimationsStarted);
    writer.EndObject();
    return writer.Take();
}

}  // namespace paso::game
