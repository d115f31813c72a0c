#include "account/SigninBehaviour.h"

#include <utility>

#include "account/AccountSessionHandler.h"
#include "account/EnvManager.h"
#include "account/HintHandler.h"
#include "account/LoginBehaviour.h"
#include "account/WeakPasswords.h"
#include "platform/Engine.h"
#include "platform/Json.h"
#include "platform/JsonWriter.h"
#include "platform/Log.h"
#include "platform/Wait.h"
#include "platform/http/HttpClient.h"
#include "platform/ui/Button.h"
#include "platform/ui/InputField.h"
#include "platform/ui/Text.h"
#include "platform/ui/Utf8.h"
#include "profile/PlayerDataController.h"

namespace paso::game {

namespace {

// The mark beside a field with the words for what is wrong (none when right).
void Refresh(const paso::Ref<HintHandler>& hint, bool isCorrect, const std::string& reason) {
    if (hint) hint->ShowReason(isCorrect, isCorrect ? std::string() : reason);
}

}  // namespace

void SigninBehaviour::Start() {
    envManager = engine().FindObjectOfType<EnvManager>(true);
    playerDataController = engine().FindObjectOfType<PlayerDataController>(true);
    accountSessionHandler = engine().FindObjectOfType<AccountSessionHandler>(true);
    newAccount = SigninData{};
    const paso::Ref<SigninBehaviour> self(this);
    const auto onEnd = [self](const paso::Ref<paso::InputField>& field,
                              void (SigninBehaviour::*check)(const std::string&)) {
        if (!field) return;
        field->onEndEdit.AddListener([self, check](const std::string& t) {
            if (self) ((*self).*check)(t);
        });
    };
    onEnd(nameField, &SigninBehaviour::ValidateName);
    onEnd(emailField, &SigninBehaviour::ValidateEmail);
    onEnd(passwordField, &SigninBehaviour::ValidatePassword);
    onEnd(confirmPasswordField, &SigninBehaviour::ValidateConfirmPassword);
    if (createAccountButton) {
        createAccountButton->onClick.RemoveAllListeners();
        createAccountButton->onClick.AddListener([self] {
            if (self) self->StartRoutine(self->ValidateAccountData());
        });
    }
    if (haveAccountButton) {
        haveAccountButton->onClick.RemoveAllListeners();
        haveAccountButton->onClick.AddListener([self] {
            if (!self) return;
            self->CloseSignin();
            self->OpenLoginPanel();
        });
    }
    if (continueButton) {
        continueButton->onClick.RemoveAllListeners();
        continueButton->onClick.AddListener([self] {
            if (self) self->OpenNextPanel();
        });
    }
    if (warningButton) {
        warningButton->onClick.RemoveAllListeners();
        warningButton->onClick.AddListener([self] {
            if (self) self->CloseWarningSign();
        });
    }
}

void SigninBehaviour::ValidateName(const std::string& text) {
    newAccount.name = text;
    isNameCorrect = paso::Utf8::Length(text) > 2;
    Refresh(nameHint, isNameCorrect, text.empty() ? "Escribe tu nombre" : "Al menos 3 letras");
    RecheckPassword();
}

void SigninBehaviour::ValidateEmail(const std::string& text) {
    newAccount.email = text;
    isEmailCorrect = text.find('@') != std::string::npos;
    Refresh(emailHint, isEmailCorrect, text.empty() ? "Escribe tu correo" : "Falta la @");
    RecheckPassword();
}

void SigninBehaviour::RecheckPassword() {
    // The password may not be the name or the e-mail: a change to either checks it again.
    if (passwordField && !passwordField->text().empty()) ValidatePassword(passwordField->text());
}

void SigninBehaviour::ValidatePassword(const std::string& text) {
    newAccount.password = text;
    // The backend refuses the same passwords; saying so here spares the child a failed sign-up.
    const bool longEnough = paso::Utf8::Length(text) > 7;
    const std::string weak = longEnough ? WeakPasswords::Reason(text, newAccount.email, newAccount.name) : "";
    ispasswordCorrect = longEnough && weak.empty();
    Refresh(passwordHint, ispasswordCorrect,
            text.empty()  ? "Escribe una contraseña"
            : !longEnough ? "Al menos 8 caracteres"
                          : weak);
    // The input field keeps the real text in password mode, so it is read as it is.
    if (confirmPasswordField && !confirmPasswordField->text().empty())
        ValidateConfirmPassword(confirmPasswordField->text());
}

void SigninBehaviour::ValidateConfirmPassword(const std::string& text) {
    isConfirmCorrect = ispasswordCorrect && newAccount.password == text;
    // "No es igual" only when the texts differ: two equal passwords that are too short are the
    // password's fault, and the mark says so.
    const char* reason = text.empty()                  ? "Repite la contraseña"
                         : newAccount.password != text ? "No es igual"
                                                       : "Primero arregla la contraseña";
    Refresh(confirmHint, isConfirmCorrect, reason);
}

void SigninBehaviour::AcceptTerms() { termsAreAccepted = !termsAreAccepted; }

void SigninBehaviour::CheckAllFields() {
    // A field never left was never checked: each one is checked with what it holds now.
    const auto textOf = [](const paso::Ref<paso::InputField>& field, const std::string& stored) {
        return field ? field->text() : stored;
    };
    ValidateName(textOf(nameField, newAccount.name));
    ValidateEmail(textOf(emailField, newAccount.email));
    ValidatePassword(textOf(passwordField, newAccount.password));
    if (confirmPasswordField) ValidateConfirmPassword(confirmPasswordField->text());
}

paso::Routine SigninBehaviour::ValidateAccountData() {
    if (!isNameCorrect || !isEmailCorrect || !ispasswordCorrect || !isConfirmCorrect) {
        // Every field that is not right gets its mark and its words.
        CheckAllFields();
        co_return;
    }
    if (!termsAreAccepted) {
        if (warningConditionsPanel) warningConditionsPanel->SetActive(true);
        co_return;
    }
    if (!playerDataController) {
        Log::Error("SigninBehaviour: the scene has no profile");
        co_return;
    }
    // The profile on the device stays as it is until the backend has accepted the new account: a
    // returning player sent here by a start without the backend would otherwise lose everything.
    SetButtonsInteractable(false);
    co_await paso::WaitSeconds{1.0f};
    // The profile may have gone during the wait.
    if (!playerDataController) {
        Log::Error("SigninBehaviour: the scene has no profile");
        co_return;
    }
    StartRoutine(CreateAccount());
}

paso::Routine SigninBehaviour::CreateAccount() {
    std::string body = paso::Json::Write(newAccount);
    HttpRequest request{HttpMethod::Post,
                        envManager ? envManager->Address("users/signup") : "users/signup",
                        {},
                        body,
                        "application/json"};
    const HttpReply reply = co_await HttpClient::Send(engine(), std::move(request));
    if (!reply.Succeeded()) {
        Log::Error("Sign-up failed: " + (reply.error.empty() ? std::to_string(reply.status) : reply.error));
        OpenWarningSign();
        co_return;
    }
    // The account exists now: a fresh profile with its name and e-mail takes the old one's place.
    if (playerDataController) {
        playerDataController->DeleteData();
        playerDataController->CreatePlayerData();
        playerDataController->UpdateUserName(newAccount.name);
        playerDataController->UpdateUserEmail(newAccount.email);
        playerDataController->UpdateUserAccountStatus(playerDataController->GetUserAccountStatus() + 1);
        playerDataController->SavePlayerData();
    }
    // The login runs as a routine of the session component, which outlives this panel: the continue
    // button hides the panel, and a login of the panel's own would stop before its reply is stored.
    if (loginHandler) {
        paso::Component& owner = accountSessionHandler ? static_cast<paso::Component&>(*accountSessionHandler)
                                                       : static_cast<paso::Component&>(*this);
        owner.StartRoutine(loginHandler->Login(std::move(body), true));
    }
    if (SeccessfulPanel) SeccessfulPanel->SetActive(true);
}

void SigninBehaviour::OpenWarningSign() {
    if (warningText) warningText->text = std::string(kFailureText);
    if (warningPanel) warningPanel->SetActive(true);
}

void SigninBehaviour::CloseWarningSign() {
    SetButtonsInteractable(true);
    if (warningPanel) warningPanel->SetActive(false);
}

void SigninBehaviour::SetButtonsInteractable(bool interactable) {
    for (const auto& button : {createAccountButton, haveAccountButton})
        if (button) button->SetInteractable(interactable);
}

void SigninBehaviour::CloseSignin() { gameObject().SetActive(false); }

void SigninBehaviour::OpenCharacterCreation() {
    if (CharacterPanel) CharacterPanel->SetActive(true);
}

void SigninBehaviour::OpenLoginPanel() {
    if (LoginPanel) LoginPanel->SetActive(true);
}

void SigninBehaviour::OpenNextPanel() {
    CloseSignin();
    OpenCharacterCreation();
}

std::string SigninBehaviour::Inspect() const {
    paso::JsonWriter w;
    w.BeginObject();
    for (const auto& [key, value] :
         {std::pair{"isNameCorrect", isNameCorrect}, std::pair{"isEmailCorrect", isEmailCorrect},
          std::pair{"ispasswordCorrect", ispasswordCorrect}, std::pair{"isConfirmCorrect", isConfirmCorrect},
          std::pair{"termsAreAccepted", termsAreAccepted}}) {
        w.Key(key);
        w.Bool(value);
    }
    w.EndObject();
    return w.Take();
}

}  // namespace paso::game
