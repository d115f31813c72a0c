/*
 * Clones the template button of ConnectWristband for a found band, places it in the list content
 * and wires it to start the connection. Awake must have found the content and the sibling
 * ConnectWristband first; otherwise creation logs an error and adds nothing.
 */
#include "band/WristbandConnectButtonController.h"

#include "band/ConnectWristband.h"
#include "platform/Engine.h"
#include "platform/Log.h"
#include "platform/ui/Button.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"

namespace paso::game {

// "Band" with "AA:BB:CC:DD:EE:FF" gives "Band -  M: EE:FF", enough to tell apart bands that share
// a name.
std::string WristbandConnectButtonController::ButtonLabel(const std::string& name,
                                                          const std::string& macAddress) {
    const std::string tail = macAddress.size() > 5 ? macAddress.substr(macAddress.size() - 5) : macAddress;
    return name + " -  M: " + tail;
}

void WristbandConnectButtonController::Awake() {
    content = engine().Find("Content", true);
    connectWristband = GetComponent<ConnectWristband>();
}

void WristbandConnectButtonController::CreateWristbandButton(const std::string& name,
                                                             const std::string& macAddress,
                                                             int wristbandIndex) {
    if (!connectWristband || !content || !connectWristband->wristbandButton) {
        paso::Log::Error("WristbandConnectButtonController: no band button template or list content");
        return;
    }
    paso::GameObject& made = engine().Instantiate(connectWristband->wristbandButton, content->transform());
    // A name of its own per band, so tools and tests reach each button by its path.
    made.SetName(made.name() + std::to_string(wristbandIndex));
    paso::RectTransform* rect = made.GetComponent<paso::RectTransform>();
    paso::RectTransform* list = content->GetComponent<paso::RectTransform>();
    if (rect && list) {
        const float height = rect->size().y;
        // The content grows to fit the buttons so far. With a height of 80 and index 3 it becomes
        // 240 high and the button moves down by 160; index 1 keeps the template's position.
        list->SetHeight(height * static_cast<float>(wristbandIndex));
        const paso::Vector2 at = rect->anchoredPosition();
        rect->SetAnchoredPosition({at.x, at.y - height * static_cast<float>(wristbandIndex - 1)});
    }
    if (paso::Text* label = made.GetComponentInChildren<paso::Text>(true))
        label->text = ButtonLabel(name, macAddress);
    paso::Button* button = made.GetComponent<paso::Button>();
    if (!button) {
        paso::Log::Error("WristbandConnectButtonController: the band button template has no Button");
        return;
    }
    connectWristband->AddButtonToList(button);
    // Listeners that came with the template are dropped, so a click runs just the two added below.
    button->onClick.RemoveAllListeners();
    const paso::Ref<ConnectWristband> owner = connectWristband;
    const paso::Ref<paso::Button> pressed = button;
    // Disabling is registered ahead of connecting, so that the band buttons are already off when
    // the connection begins and a second press cannot start another.
    button->onClick.AddListener([owner] {
        if (owner) owner->DisableWristbandsButton();
    });
    button->onClick.AddListener([owner, pressed, macAddress] {
        if (owner) owner->ConnectDevice(pressed, macAddress);
    });
}

}  // namespace paso::game
