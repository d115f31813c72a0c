#pragma once

#include <string>

#include "platform/Component.h"
#include "platform/Ref.h"

namespace paso {
class Button;
class GameObject;
class Text;
}  // namespace paso

namespace paso::game {

// The two-page explanation beside the progress screen: the first press of its continue button turns
// to the energy page, the second closes the panel and opens the wristband connection panel.
class AvatarProgressionInfo : public paso::Component {
public:
    static constexpr const char* kEnergyTitle = "Energía";

    std::string Inspect() const override;

    paso::Ref<paso::Text> title;
    paso::Ref<paso::Button> continueButton;
    paso::Ref<paso::GameObject> expPanel;
    paso::Ref<paso::GameObject> energyPanel;
    paso::Ref<paso::GameObject> wristbandPanel;

protected:
    void Awake() override;

private:
    void ShowEnergyPage();
    void OpenWristbandPanel();
};

}  // namespace paso::game
