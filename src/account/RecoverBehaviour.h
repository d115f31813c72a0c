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

class EnvManager;

// The password-reset panel: asks the backend to send a reset link to the e-mail entered.
class RecoverBehaviour : public paso::Component {
public:
    // The request body.
    struct Account {
        std::string email;
        PASO_JSON_FIELDS(email)
    };

    static constexpr std::string_view kWrongDataText =
        "Parece que tus datos no son correctos. Verifica tu usuario.";
    static constexpr std::string_view kFailureText = "Ha ocurrido un problema. Intenta mas tarde.";

    // Run when editing of the field ends.
    void ValidateEmail(const std::string& text);
    void SendRequest();
    paso::Routine Forgot();

    void OpenWarningSign(int responseCode);
    void CloseWarningSign();
    void OpenNextPanel();

    std::string Inspect() const override;

    // Set when the screen is built.
    paso::Ref<paso::InputField> emailField;
    paso::Ref<paso::Button> recoverPassword;
    paso::Ref<paso::Button> warningButton;
    paso::Ref<paso::Button> loginButton;
    paso::Ref<paso::Button> continueButton;
    paso::Ref<paso::GameObject> SeccessPanel;
    paso::Ref<paso::GameObject> loginPanel;
    paso::Ref<paso::GameObject> recoverPanel;
    paso::Ref<paso::GameObject> warningPanel;
    paso::Ref<paso::Text> warningText;

    bool isEmailCorrect = false;
    Account account;

    // Found when the panel first becomes active.
    paso::Ref<EnvManager> envManager;

protected:
    void Start() override;
};

}  // namespace paso::game
