/*
 * Runs a small form whose text fields are checked one by one and stored together. Each check keeps
 * the typed text and a flag, and CreateCharacter goes on only when both flags are set. It then
 * writes the values to the profile, saves once, hides this panel and shows the result panel. Until
 * that point nothing typed here reaches the profile.
 */
#include "items/CreateCharacterBehaviour.h"

#include <charconv>

#include "account/HintHandler.h"
#include "platform/Engine.h"
#include "platform/JsonWriter.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/InputField.h"
#include "platform/ui/Utf8.h"
#include "profile/PlayerDataController.h"

namespace paso::game {

namespace {

// The reason is dropped for a correct field, so callers can pass their wording without checking
// the result first.
void ShowHint(const paso::Ref<HintHandler>& hint, bool isCorrect, const std::string& reason) {
    if (hint) hint->ShowReason(isCorrect, isCorrect ? std::string() : reason);
}

// An age is a whole number of years written in digits ("9", not "9 años" or "nueve").
bool ReadAge(const std::string& text, int& years) {
    // from_chars stops at the first character that is not a digit, so "9 años" yields 9 but ends
    // early and fails the last test. A leading space fails as well, and a number too large for int
    // sets the error code. The minus sign is tested separately because from_chars would accept it.
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), years);
    return !text.empty() && text.front() != '-' && error == std::errc{} && end == text.data() + text.size();
}

// The chosen gender's button: bright (the disabled tint is the plain colour) and with its tick.
void ShowChosen(const paso::Ref<paso::Button>& button, bool chosen) {
    if (!button) return;
    if (paso::Transform* tick = button->transform().Find("Tick")) tick->gameObject().SetActive(chosen);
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
    ShowChosen(maleButton, true);
    // Agrees with `gender`, which starts at 0, so a player who touches neither button is stored as
    // male.
    ShowChosen(femaleButton, false);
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
    // Counts characters, not bytes: "Añ" takes 3 bytes in UTF-8 but has 2 characters and is
    // refused, while "Ana" passes.
    isnickNameCorrect = paso::Utf8::Length(text) > 2;
    ShowHint(NameHint, isnickNameCorrect, text.empty() ? "Escribe un nombre" : "Al menos 3 letras");
}

void CreateCharacterBehaviour::ValidateAge(const std::string& text) {
    age = text;
    // Only a whole number can be stored: a mark that turned green for "9 años" would leave the
    // child pressing a "¡Listo!" that does nothing.
    int years = 0;
    // The parsed number is used only for the check; CreateCharacter reads it again from the stored
    // text.
    isAgeCorrect = ReadAge(text, years);
    ShowHint(AgeHint, isAgeCorrect, text.empty() ? "Escribe tu edad" : "Solo el número, como 8");
}

void CreateCharacterBehaviour::ChangeAvatarGender(const std::string& g) {
    gender = g == "Male" ? 0 : 1;
    // The chosen button is disabled and the other enabled, so each press can only switch to the
    // other gender.
    if (maleButton) maleButton->SetInteractable(g != "Male");
    if (femaleButton) femaleButton->SetInteractable(g != "Female");
    ShowChosen(maleButton, g == "Male");
    ShowChosen(femaleButton, g == "Female");
    if (avatar) avatar->sprite = g == "Male" ? maleSprite : femaleSprite;
}

void CreateCharacterBehaviour::CreateCharacter() {
    if (!isnickNameCorrect || !isAgeCorrect) {
        // Fields never left were never checked: each one gets its mark and its words now.
        ValidateNickName(nickNameField ? nickNameField->text() : nickName);
        // Without a field the last stored text is checked instead, so the hint still gets its
        // words.
        ValidateAge(ageField ? ageField->text() : age);
        return;
    }
    if (!playerData) return;
    int years = 0;
    // Parsed before the first profile write, so a failure here leaves the profile untouched.
    if (!ReadAge(age, years)) return;
    playerData->UpdateUserAge(years);
    playerData->UpdateAvatarNickName(nickName);
    playerData->UpdateAvatarGender(gender);
    // Moves the counter on from its current value, so 0 becomes 1. It comes before the save, so
    // the new step and the character are stored together.
    playerData->UpdateUserAccountStatus(playerData->GetUserAccountStatus() + 1);
    playerData->SavePlayerData();
    CloseCreateCharacter();
    OpenTestPanel();
}

void CreateCharacterBehaviour::CloseCreateCharacter() { gameObject().SetActive(false); }

void CreateCharacterBehaviour::OpenTestPanel() {
    if (resultPanel) resultPanel->SetActive(true);
}

// Reports the checks and the gender but leaves out the typed nickname and age.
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
