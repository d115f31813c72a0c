/*
 * Takes the player from the Bluetooth hint to a linked band and its uploaded day, one panel at a
 * time. A stored band leads straight to the connecting panel; without one the player passes the
 * band hint and the list. Either way the finder is enabled and ConnectionWatch polls it, then
 * starts DataWatch, which polls the activity reader until the next panel or a message card.
 * isDisconnected keeps the connection watch looping and connecting_ arms its time-out, so both are
 * set before a new watch starts.
 */
#include "band/WristbandSearchBehaviour.h"

#include <chrono>
#include <optional>
#include <vector>

#include "band/ConnectWristband.h"
#include "band/WristbandDataController.h"
#include "platform/Engine.h"
#include "platform/JsonWriter.h"
#include "platform/Wait.h"
#include "platform/ui/Button.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "profile/PlayerDataController.h"

namespace paso::game {

namespace {

// Between the centres of two message buttons side by side (canvas units).
constexpr float kMessageButtonGap = 660.0f;

void Show(const paso::Ref<paso::GameObject>& object, bool shown) {
    if (object) object->SetActive(shown);
}

// Real seconds since a moment; none when there is no moment yet.
float SecondsSince(std::optional<std::chrono::steady_clock::time_point> since) {
    if (!since) return 0.0f;
    return std::chrono::duration<float>(std::chrono::steady_clock::now() - *since).count();
}

}  // namespace

void WristbandSearchBehaviour::Awake() {
    playerDataController = engine().FindObjectOfType<PlayerDataController>(true);
    // Each handler keeps this Ref and tests it before use, so a click does nothing once the
    // component is gone.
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
    const auto wire = [&](const paso::Ref<paso::Button>& button, void (WristbandSearchBehaviour::*action)()) {
        if (!button) return;
        // Clearing first leaves one handler on the button, so a click runs its action once.
        button->onClick.RemoveAllListeners();
        button->onClick.AddListener([self, action] {
            if (self) (self.Get()->*action)();
        });
    };
    wire(retryButton, &WristbandSearchBehaviour::Retry);
    wire(otherBandButton, &WristbandSearchBehaviour::SearchOtherBand);
    wire(playOnButton, &WristbandSearchBehaviour::OpenNextPanel);
}

// Hiding the screen stops its routines, the dots among them.
void WristbandSearchBehaviour::OnDisable() { dotsRunning_ = false; }

void WristbandSearchBehaviour::SetTitle(const std::string& text) {
    if (title) title->text = text;
}

void WristbandSearchBehaviour::ValidateNextPanel() {
    // With no band stored, this path enables the finder only when the player leaves the hint for
    // the list.
    if (!playerDataController || playerDataController->GetUserWristBandMac().empty()) {
        SetTitle("¿Cómo identificar tu ZR?");
        Show(wristbandInfoPanel, true);
        return;
    }
    connectionStatus = "Connecting check";
    SetTitle("Iniciando conexión.");
    Show(connectingPanel, true);
    StartDotsAnimation();
    connecting_ = true;
    // Looks up connectWristband, which the watch reads. If there is none, the watch sees an empty
    // status and ends on the time-out message.
    EnableBandFinder();
    connectionWatch = StartRoutine(ConnectionWatch());
}

void WristbandSearchBehaviour::ShowMessage(const std::string& titleText, const std::string& text, bool retry,
                                           bool otherBand, bool playOn) {
    StopDotsAnimation();
    Show(connectingPanel, false);
    Show(wristbandsPanel, false);
    SetTitle(titleText);
    if (messageText) messageText->text = text;
    if (retryButton) retryButton->gameObject().SetActive(retry);
    if (otherBandButton) otherBandButton->gameObject().SetActive(otherBand);
    if (playOnButton) playOnButton->gameObject().SetActive(playOn);
    // The shown buttons share the row: one in the middle, two side by side.
    std::vector<paso::RectTransform*> row;
    for (const paso::Ref<paso::Button>& button : {retryButton, otherBandButton, playOnButton}) {
        if (button && button->gameObject().activeSelf())
            row.push_back(button->GetComponent<paso::RectTransform>());
    }
    for (std::size_t i = 0; i < row.size(); ++i) {
        if (!row[i]) continue;
        // Two buttons land at (0 - 0.5) * 660 = -330 and (1 - 0.5) * 660 = 330, a single one at 0.
        // The formula centres no more than two, the most a caller here asks for.
        const float x = row.size() == 1 ? 0.0f : (static_cast<float>(i) - 0.5f) * kMessageButtonGap;
        row[i]->SetAnchoredPosition({x, row[i]->anchoredPosition().y});
    }
    Show(messagePanel, true);
}

void WristbandSearchBehaviour::Retry() {
    Show(messagePanel, false);
    connectionStatus = "Connecting check";
    SetTitle("Iniciando conexión.");
    Show(connectingPanel, true);
    StartDotsAnimation();
    // A connected band has cleared this; a retry after a failed data pass would otherwise leave
    // the watch's loop before its first poll.
    isDisconnected = true;
    connecting_ = true;
    if (connectWristband) connectWristband->Retry();
    connectionWatch = StartRoutine(ConnectionWatch());
}

void WristbandSearchBehaviour::SearchOtherBand() {
    Show(messagePanel, false);
    Show(wristbandsPanel, true);
    SetTitle("DISPOSITIVOS DISPONIBLES");
    isDisconnected = true;
    // The player may take any time over the list: the time-out stays off until the finder reports
    // "Connecting".
    connecting_ = false;
    if (connectWristband) connectWristband->SearchOtherBand();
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

void WristbandSearchBehaviour::StopDotsAnimation() {
    if (!dotsRunning_) return;
    dotsRunning_ = false;
    StopRoutine(dotsAnimation);
    // The routine may have been stopped while a dot was lit, so each one is hidden.
    for (const auto& dot : dots) Show(dot, false);
}

void WristbandSearchBehaviour::StartDotsAnimation() {
    // The watch calls this on each poll that finds "Connecting", so a running animation is left
    // alone. The flag has to be cleared whenever the routine stops, or the dots would not start
    // again.
    if (dotsRunning_) return;
    dotsRunning_ = true;
    ++dotsAnimationsStarted;
    dotsAnimation = StartRoutine(DotsAnimation());
}

paso::Routine WristbandSearchBehaviour::ConnectionWatch() {
    // Real time, not game time: the band answers over Bluetooth at its own pace, however fast frames
    // run (a headless run's frames pass much faster than real time).
    std::optional<std::chrono::steady_clock::time_point> linkingSince;
    while (isDisconnected) {
        connectionStatus = connectWristband ? connectWristband->GetStatus() : std::string();
        if (connectionStatus == "Connecting") {
            connectionStatus = "Connecting check";
            SetTitle("Iniciando conexión.");
            Show(wristbandsPanel, false);
            Show(connectingPanel, true);
            StartDotsAnimation();
            connecting_ = true;
        } else if (connectionStatus == "Connected") {
            // Ends the loop at its next check, half a second later, while DataWatch already runs
            // as its own routine. The connecting panel and its dots stay up.
            isDisconnected = false;
            SetTitle("Pulsera conectada.");
            dataWatch = StartRoutine(DataWatch());
        } else if (connecting_ && (connectionStatus == "Disconnected" ||
                                   SecondsSince(linkingSince) >= kLinkTimeoutSeconds)) {
            // The band is out of reach or never answers: the player chooses what comes next.
            ShowMessage("No encontramos tu pulsera", kBandNotFoundText, true, true, false);
            co_return;
        }
        // Set after the checks, so the first poll of a new link counts zero seconds; later polls
        // measure from this same moment. It is local to the routine, so each retry gets its full
        // 30 seconds.
        if (connecting_ && !linkingSince) linkingSince = std::chrono::steady_clock::now();
        co_await paso::WaitSeconds{0.5f};
    }
}

paso::Routine WristbandSearchBehaviour::DotsAnimation() {
    for (;;) {
        // Without dots the loop would never reach a wait and would spin forever within one frame.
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
    // Taken after the five-second pause, so the 60 seconds cover the polling alone: the time-out
    // message comes about 65 seconds after the link at the earliest.
    const auto since = std::chrono::steady_clock::now();
    for (;;) {
        // The reader may not exist at the first lookup, so each poll looks again until one is
        // found. Meanwhile the status is empty and only the time-out can end the wait.
        if (!wristbandDataController)
            wristbandDataController = engine().FindObjectOfType<WristbandDataController>(true);
        connectionStatus = wristbandDataController ? wristbandDataController->GetStatus() : std::string();
        if (connectionStatus == "Offline") {
            ShowMessage("Sin conexión", kOfflineText, false, false, true);
            co_return;
        }
        if (connectionStatus == "Failed") {
            ShowMessage("No se guardaron tus pasos", kJournalFailedText, true, false, true);
            co_return;
        }
        if (SecondsSince(since) >= kPassTimeoutSeconds) {
            ShowMessage("No encontramos tu pulsera", kBandNotFoundText, true, true, false);
            co_return;
        }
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

// Both watches write connectionStatus: it holds the finder's status while linking and the reader's
// once DataWatch polls.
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
