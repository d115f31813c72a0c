#include "items/CreateCharacterBehaviour.h"

#include <charconv>

#include "account/HintHandler.h"
#include "platform/Engine.h"
#include "platform/JsonWriter.h"
#include "platform/Log.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/InputField.h"
#include "platform/ui/Utf8.h"
#include "profile/PlayerDataController.h"

namespace paso::game {

namespace {

void ShowHint(const paso::Ref<HintHandler>& hint, bool isCorrect) {
    if (!hint) return;
    hint->gameObject().SetActive(true);
    hint->RefreshStatus(isCorrect);
}

}  // namespace

void CreateCharacterBehaviour::Start() {
    playerData = engine().FindObjectOfType<PlayerDataController>(true);
    const paso::Ref<CreateCharacterBehaviour> self(this);
    if (createCharacterButton) {
        createCharacterButton->onClick.RemoveAllListeners();
        createCharacterButton->onClick.AddListener([self] {
            if (self) self->CreateCharacter();
        });
    }
    // Male is preselected.
    if (maleButton) {
        maleButton->SetInteractable(false);
        maleButton->onClick.RemoveAllListeners();
        maleButton->onClick.AddListener([self] {
            if (self) self->ChangeAvatarGender("Male");
        });
    }
    if (femaleButton) {
        femaleButton->onClick.RemoveAllListeners();
        femaleButton->onClick.AddListener([self] {
            if (self) self->ChangeAvatarGender("Female");
        });
    }
    if (nickNameField)
        nickNameField->onEndEdit.AddListener([self](const std::string& t) {
            if (self) self->ValidateNickName(t);
        });
    if (ageField)
        ageField->onEndEdit.AddListener([self](const std::string& t) {
            if (self) self->ValidateAge(t);
        });
}

void CreateCharacterBehaviour::ValidateNickName(const std::string& text) {
    nickName = text;
    isnickNameCorrect = paso::Utf8::Length(text) > 2;
    ShowHint(NameHint, isnickNameCorrect);
}

void CreateCharacterBehaviour::ValidateAge(const std::string& text) {
    age = text;
    // Any text passes here; CreateCharacter refuses what is not a whole number.
    isAgeCorrect = true;
    ShowHint(AgeHint, isAgeCorrect);
}

void CreateCharacterBehaviour::ChangeAvatarGender(const std::string& g) {
    gender = g == "Male" ? 0 : 1;
    if (maleButton) maleButton->SetInteractable(g != "Male");
    if (femaleButton) femaleButton->SetInteractable(g != "Female");
    if (avatar) avatar->sprite = g == "Male" ? maleSprite : femaleSprite;
}

void CreateCharacterBehaviour::CreateCharacter() {
    if (!isnickNameCorrect || !isAgeCorrect || !playerData) return;
    int years = 0;
    const auto [end, error] = std::from_chars(age.data(), age.data() + age.size(), years);
    if (age.empty() || error != std::errc{} || end != age.data() + age.size()) {
        paso::Log::Info("CreateCharacterBehaviour: the age is not a whole number");
        return;
    }
    playerData->UpdateUserAge(years);
    playerData->UpdateAvatarNickName(nickName);
    playerData->UpdateAvatarGender(gender);
    playerData->UpdateUserAccountStatus(playerData->GetUserAccountStatus() + 1);
    playerData->SavePlayerData();
    CloseCreateCharacter();
    OpenTestPanel();
}

void CreateCharacterBehaviour::CloseCreateCharacter() { gameObject().SetActive(false); }

void CreateCharacterBehaviour::OpenTestPanel() {
    if (resultPanel) resultPanel->SetActive(true);
}

std::string CreateCharacterBehaviour::Inspect() const {
    paso::JsonWriter w;
    w.BeginObject();
    w.Key("isnickNameCorrect");
    w.Bool(isnickNameCorrect);
    w.Key("isAgeCorrect");
    w.Bool(isAgeCorrect);
    w.Key("gender");
    w.Int(gender);
    w.EndObject();
    return w.Take();
}

}  // namespace paso::game
