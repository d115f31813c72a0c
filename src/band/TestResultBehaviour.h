#pragma once

#include "platform/Component.h"
#include "platform/Ref.h"
#include "platform/ui/Sprite.h"

namespace paso {
class Button;
class Image;
class Text;
}  // namespace paso

namespace paso::game {

// The panel that shows the newly created avatar (name, age, picture, gender icon) just before the
// wristband screen; its next button moves on to the progression panel.
class TestResultBehaviour : public paso::Component {
public:
    paso::Ref<paso::Button> nextButton;
    paso::Ref<paso::Text> ageText;
    paso::Ref<paso::Text> avatarNameText;
    paso::Ref<paso::Image> avatarImage;
    paso::Ref<paso::Image> genderIcon;
    paso::Sprite maleAvatar;
    paso::Sprite femaleAvatar;
    paso::Sprite maleIcon;
    paso::Sprite femaleIcon;
    paso::Ref<paso::GameObject> avatrProgressionPanel;

protected:
    void Awake() override;
};

}  // namespace paso::game
