/*
 * Posts the typed e-mail to the backend and shows either the success panel or a warning. Ending an
 * edit stores the address and the result of its check, and SendRequest reads that result before it
 * starts Forgot. The recover button is disabled while a request is out, and after a failure
 * CloseWarningSign enables it again.
 */
#include "account/RecoverBehaviour.h"

#include <utility>

#include "account/EnvManager.h"
#include "platform/Engine.h"
#include "platform/Json.h"
#include "platform/JsonWriter.h"
#include "platform/Log.h"
#include "platform/http/HttpClient.h"
#include "platform/ui/Button.h"
#include "platform/ui/InputField.h"
#include "platform/ui/Text.h"

namespace paso::game {

void RecoverBehaviour::Start() {
    envManager = engine().FindObjectOfType<EnvManager>(true);
    account = Account{};
    // The listeners capture this Ref and test it first, so a click that comes after the component
    // has gone does nothing.
    const paso::Ref<RecoverBehaviour> self(this);
    if (emailField)
        emailField->onEndEdit.AddListener([self](const std::string& t) {
            if (self) self->ValidateEmail(t);
        });
    if (recoverPassword) {
        recoverPassword->onClick.RemoveAllListeners();
        recoverPassword->onClick.AddListener([self] {
            if (self) self->SendRequest();
        });
    }
    if (warningButton) {
        warningButton->onClick.RemoveAllListeners();
        warningButton->onClick.AddListener([self] {
            if (self) self->CloseWarningSign();
        });
    }
    for (const auto& button : {loginButton, continueButton}) {
        if (!button) continue;
        button->onClick.RemoveAllListeners();
        button->onClick.AddListener([self] {
            if (self) self->OpenNextPanel();
        });
    }
}

void RecoverBehaviour::ValidateEmail(const std::string& text) {
    account.email = text;
    // Only an @ is looked for: "ana@" passes, "ana" and an empty text do not.
    isEmailCorrect = text.find('@') != std::string::npos;
}

void RecoverBehaviour::SendRequest() {
    if (!isEmailCorrect) {
        // No request was made here; 404 is passed to pick the same wrong-data text that a 404 from
        // the backend gets.
        OpenWarningSign(404);
        return;
    }
    // Disabled before the routine starts, so a second click cannot post again while the first
    // reply is awaited.
    if (recoverPassword) recoverPassword->SetInteractable(false);
    StartRoutine(Forgot());
}

paso::Routine RecoverBehaviour::Forgot() {
    // The body is written from account before the wait, so editing the field afterwards does not
    // change what is sent.
    HttpRequest request{HttpMethod::Post,
                        envManager ? envManager->Address("users/reset") : "users/reset",
                        {},
                        paso::Json::Write(account),
                        "application/json"};
    const HttpReply reply = co_await HttpClient::Send(engine(), std::move(request));
    if (!reply.Succeeded()) {
        Log::Error("Password reset failed: " +
                   (reply.error.empty() ? std::to_string(reply.status) : reply.error));
        OpenWarningSign(static_cast<int>(reply.status));
        co_return;
    }
    if (SeccessPanel) SeccessPanel->SetActive(true);
}

void RecoverBehaviour::OpenWarningSign(int responseCode) {
    // Only 404 blames the data entered; another code, such as 500, shows the general failure text.
    if (warningText) warningText->text = std::string(responseCode == 404 ? kWrongDataText : kFailureText);
    if (warningPanel) warningPanel->SetActive(true);
}

void RecoverBehaviour::CloseWarningSign() {
    if (recoverPassword) recoverPassword->SetInteractable(true);
    if (warningPanel) warningPanel->SetActive(false);
}

void RecoverBehaviour::OpenNextPanel() {
    if (loginPanel) loginPanel->SetActive(true);
    if (recoverPanel) recoverPanel->SetActive(false);
    if (SeccessPanel) SeccessPanel->SetActive(false);
}

std::string RecoverBehaviour::Inspect() const {
    paso::JsonWriter w;
    w.BeginObject();
    w.Key("isEmailCorrect");
    w.Bool(isEmailCorrect);
    w.EndObject();
    return w.Take();
}

}  // namespace paso::game
