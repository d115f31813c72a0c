#pragma once

#include <string>

#include "platform/Component.h"
#include "platform/GameObject.h"
#include "platform/Ref.h"
#include "platform/ui/Sprite.h"

namespace paso {
class Button;
class Image;
class InputField;
}  // namespace paso

namespace paso::game {

class HintHandler;
class PlayerDataController;

// Character creation in the first run: a nickname, an age and a gender go into the profile, the
// first-run counter moves on and the panel gives way to the result panel.
class CreateCharacterBehaviour : public paso::Component {
public:
    // Run when editing of the matching field ends.
    void ValidateNickName(const std::string& text);
    void ValidateAge(const std::string& text);
    // "Male" selects gender 0; anything else gender 1.
    void ChangeAvatarGender(const std::string& g);
    void CreateCharacter();
    void CloseCreateCharacter();
    void OpenTestPanel();

    std::string Inspect() const override;

    // Set when the screen is built.
    paso::Ref<paso::InputField> nickNameField;
    paso::Ref<paso::InputField> ageField;
    paso::Ref<paso::Button> maleButton;
    paso::Ref<paso::Button> femaleButton;
    paso::Ref<paso::Button> createCharacterButton;
    paso::Ref<paso::Image> avatar;
    paso::Sprite maleSprite;
    paso::Sprite femaleSprite;
    paso::Ref<paso::GameObject> resultPanel;
    paso::Ref<HintHandler> NameHint;
    paso::Ref<HintHandler> AgeHint;

    // Found when the panel starts.
    paso::Ref<PlayerDataController> playerData;

    bool isnickNameCorrect = false;
    bool isAgeCorrect = false;
    std::string nickName;
    std::string age;
    int gender = 0;

protected:
    void Start() override;
};

}  // namespace paso::game
