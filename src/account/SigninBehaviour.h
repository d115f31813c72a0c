#pragma once

#include <string>
#include <string_view>

#include "platform/Component.h"
#include "platform/GameObject.h"
#include "platform/JsonRecord.h"
#include "platform/Ref.h"
#include "platform/Routine.h"

namespace paso {
class Button;
class InputField;
class Text;
}  // namespace paso

namespace paso::game {

class AccountSessionHandler;
class EnvManager;
class HintHandler;
class LoginBehaviour;
class PlayerDataController;

// The sign-up panel: checks each field as it is left, requires the accepted terms, starts a fresh
// profile with the name and e-mail, posts "users/signup" and then logs in through the login panel.
class SigninBehaviour : public paso::Component {
public:
    // The request body; the automatic login sends the same bytes.
    struct SigninData {
        std::string name;
        std::string email;
        std::string password;
        PASO_JSON_FIELDS(name, email, password)
    };

    static constexpr std::string_view kFailureText =
        "Ha ocurrido un problema. Intenta crear tu cuenta mas tarde.";

    // Field checks, run when editing of the field ends.
    void ValidateName(const std::string& text);
    void ValidateEmail(const std::string& text);
    void ValidatePassword(const std::string& text);
    void ValidateConfirmPassword(const std::string& text);

    paso::Routine ValidateAccountData();
    paso::Routine CreateAccount();
    void AcceptTerms();

    void OpenWarningSign();
    void CloseWarningSign();
    void CloseSignin();
    void OpenCharacterCreation();
    void OpenLoginPanel();
    void OpenNextPanel();

    std::string Inspect() const override;

    // Set when the screen is built.
    paso::Ref<paso::InputField> nameField;
    paso::Ref<paso::InputField> emailField;
    paso::Ref<paso::InputField> passwordField;
    paso::Ref<paso::InputField> confirmPasswordField;
    paso::Ref<paso::Button> createAccountButton;
    paso::Ref<paso::Button> haveAccountButton;
    paso::Ref<paso::Button> continueButton;
    paso::Ref<paso::Button> warningButton;
    paso::Ref<paso::Button> termsAndConditionsButton;
    paso::Ref<paso::GameObject> SeccessfulPanel;
    paso::Ref<paso::GameObject> LoginPanel;
    paso::Ref<paso::GameObject> CharacterPanel;
    paso::Ref<paso::GameObject> warningPanel;
    paso::Ref<paso::GameObject> warningConditionsPanel;
    paso::Ref<paso::GameObject> termsPanel;
    paso::Ref<HintHandler> nameHint;
    paso::Ref<HintHandler> emailHint;
    paso::Ref<HintHandler> passwordHint;
    paso::Ref<HintHandler> confirmHint;
    paso::Ref<paso::Text> warningText;
    paso::Ref<LoginBehaviour> loginHandler;

    SigninData newAccount;
    bool isNameCorrect = false;
    bool isEmailCorrect = false;
    // "ispassword": spelled so on purpose (docs/architecture.md, glossary).
    bool ispasswordCorrect = false;
    bool isConfirmCorrect = false;
    bool termsAreAccepted = false;

    // Found when the panel first becomes active.
    paso::Ref<PlayerDataController> playerDataController;
    paso::Ref<EnvManager> envManager;
    // Owns the automatic login, which must outlive this panel.
    paso::Ref<AccountSessionHandler> accountSessionHandler;

protected:
    void Start() override;

private:
    void SetButtonsInteractable(bool interactable);
    void CheckAllFields();
    void RecheckPassword();
};

}  // namespace paso::game
