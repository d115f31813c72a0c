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
class PlayerDataController;
class ScenesController;

// The login panel: checks the e-mail and password as each field is left, posts them to
// "users/login", stores the reply's session values and opens character creation or the wristband
// screen by the profile's first-run counter. The sign-up panel uses its Login routine for the login
// that follows a new account.
class LoginBehaviour : public paso::Component {
public:
    // The request body.
    struct Account {
        std::string email;
        std::string password;
        PASO_JSON_FIELDS(email, password)
    };

    static constexpr std::string_view kWrongDataText =
        "Parece que tus datos no son correctos. Verifica tu usuario y contraseña.";
    // "iniciar sección mas tarde": spelled so on purpose (docs/architecture.md, glossary).
    static constexpr std::string_view kFailureText =
        "Ha ocurrido un problema. Intenta iniciar sección mas tarde.";
    // The tester account logs in as TEST_USER at this domain.
    static std::string_view TesterEmailDomain();

    // Field checks, run when editing of the field ends.
    void ValidateEmail(const std::string& text);
    void ValidatePassword(const std::string& text);

    void StartAuthentication();
    // `newAccount`: started by the sign-up panel, which moves on by itself.
    paso::Routine Login(std::string body, bool newAccount);

    void OpenWarningSign(int responseCode);
    void CloseWarningSign();
    void CloseLogin();
    void OpenSignin();
    void OpenCharacterPanel();
    void OpenWristbandPanel();
    void OpenRecover();

    std::string Inspect() const override;

    // Set when the screen is built.
    paso::Ref<paso::InputField> emailField;
    paso::Ref<paso::InputField> passwordField;
    paso::Ref<paso::Button> loginButton;
    paso::Ref<paso::Button> createButton;
    paso::Ref<paso::Button> warningButton;
    paso::Ref<paso::Button> recoverPassword;
    paso::Ref<paso::GameObject> warningPanel;
    paso::Ref<paso::GameObject> signinPanel;
    paso::Ref<paso::GameObject> characterPanel;
    paso::Ref<paso::GameObject> wristbandPanel;
    paso::Ref<paso::GameObject> recoverPanel;
    paso::Ref<paso::Text> warningText;

    bool isEmailCorrect = false;
    // "ispassword": spelled so on purpose (docs/architecture.md, glossary).
    bool ispasswordCorrect = false;
    bool isTester = false;
    Account account;

    // Found when the panel first becomes active, or when the sign-up panel first logs in.
    paso::Ref<PlayerDataController> playerDataController;
    paso::Ref<AccountSessionHandler> accountSessionHandler;
    paso::Ref<EnvManager> envManager;
    paso::Ref<ScenesController> scenesController;

protected:
    void Start() override;

private:
    void FindComponents();
    // The shortcut needs every tester value: empty ones would let empty fields log in as the tester.
    bool IsTesterLogin() const;
    void SetButtonsInteractable(bool interactable);

    bool componentsFound_ = false;
};

}  // namespace paso::game
