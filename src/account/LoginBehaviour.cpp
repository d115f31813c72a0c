/*
 * Takes a login from the edited fields to the next panel. Leaving a field stores its text in
 * account and sets a flag; the login button then takes the tester's path, opens the warning, or
 * posts the account through Login. Login stores the reply's session values before it loads the
 * profile, and the profile decides which panel opens. A login that fails from this panel ends in
 * the warning, whose button gives the other buttons back.
 */
#include "account/LoginBehaviour.h"

#include <utility>

#include "account/AccountSessionHandler.h"
#include "account/EnvManager.h"
#include "platform/Engine.h"
#include "platform/Json.h"
#include "platform/JsonWriter.h"
#include "platform/Log.h"
#include "platform/http/HttpClient.h"
#include "platform/ui/Button.h"
#include "platform/ui/InputField.h"
#include "platform/ui/Text.h"
#include "platform/ui/Utf8.h"
#include "profile/PlayerDataController.h"
#include "shell/ScenesController.h"

namespace paso::game {

std::string_view LoginBehaviour::TesterEmailDomain() { return PASO_TESTER_EMAIL_DOMAIN; }

void LoginBehaviour::Start() {
    FindComponents();
    account = Account{};
    // The listeners hold a handle and test it on each call, because an event may arrive after the
    // panel is gone.
    const paso::Ref<LoginBehaviour> self(this);
    if (emailField)
        emailField->onEndEdit.AddListener([self](const std::string& t) {
            if (self) self->ValidateEmail(t);
        });
    if (passwordField)
        passwordField->onEndEdit.AddListener([self](const std::string& t) {
            if (self) self->ValidatePassword(t);
        });
    if (loginButton) {
        // Clearing first leaves a single click listener, so one press starts one login.
        loginButton->onClick.RemoveAllListeners();
        loginButton->onClick.AddListener([self] {
            if (self) self->StartAuthentication();
        });
    }
    if (createButton) {
        createButton->onClick.RemoveAllListeners();
        createButton->onClick.AddListener([self] {
            if (!self) return;
            self->CloseLogin();
            self->OpenSignin();
        });
    }
    if (warningButton) {
        warningButton->onClick.RemoveAllListeners();
        warningButton->onClick.AddListener([self] {
            if (self) self->CloseWarningSign();
        });
    }
    if (recoverPassword) {
        recoverPassword->onClick.RemoveAllListeners();
        recoverPassword->onClick.AddListener([self] {
            if (!self) return;
            self->OpenRecover();
            self->CloseLogin();
        });
    }
}

void LoginBehaviour::FindComponents() {
    envManager = engine().FindObjectOfType<EnvManager>(true);
    playerDataController = engine().FindObjectOfType<PlayerDataController>(true);
    accountSessionHandler = engine().FindObjectOfType<AccountSessionHandler>(true);
    scenesController = engine().FindObjectOfType<ScenesController>(true);
    componentsFound_ = true;
}

void LoginBehaviour::ValidateEmail(const std::string& text) {
    // Kept even when the check below fails: IsTesterLogin compares the typed text, and the
    // tester's user name needs no '@'.
    account.email = text;
    isEmailCorrect = text.find('@') != std::string::npos;
}

void LoginBehaviour::ValidatePassword(const std::string& text) {
    account.password = text;
    // More than 7 makes eight the shortest length that passes.
    ispasswordCorrect = paso::Utf8::Length(text) > 7;
}

bool LoginBehaviour::IsTesterLogin() const {
    if (!envManager) return false;
    const auto& user = envManager->TEST_USER();
    const auto& key = envManager->TEST_KEY();
    const auto& password = envManager->TEST_PASSWORD();
    if (!user || !key || !password || user->empty() || key->empty() || password->empty()) return false;
    // The tester types TEST_KEY as the password; StartAuthentication posts TEST_PASSWORD in its
    // place.
    return account.email == *user && account.password == *key;
}

void LoginBehaviour::StartAuthentication() {
    // Every attempt decides afresh: a failed tester login must not make the next login drop its session.
    isTester = IsTesterLogin();
    // Decided before the field checks, which would turn away a user name without '@' or a short
    // key. Both values can be dereferenced here because IsTesterLogin found them set.
    if (isTester) {
        const Account tester{*envManager->TEST_USER() + "@" + std::string(TesterEmailDomain()),
                             *envManager->TEST_PASSWORD()};
        StartRoutine(Login(paso::Json::Write(tester), false));
        return;
    }
    if (!isEmailCorrect || !ispasswordCorrect) {
        // No request is sent; 404 is passed for its text, so the player reads the same words as
        // after a 404 reply.
        OpenWarningSign(404);
        return;
    }
    // Off while the request runs, so that a second press cannot post again. After a failure,
    // CloseWarningSign turns them back on.
    SetButtonsInteractable(false);
    StartRoutine(Login(paso::Json::Write(account), false));
}

paso::Routine LoginBehaviour::Login(std::string body, bool newAccount) {
    if (!componentsFound_) FindComponents();
    // The automatic login after a sign-up is never the tester's.
    if (newAccount) isTester = false;
    // Copied before the wait, because by the time of the reply the member may have changed or be
    // gone with the panel.
    const bool tester = isTester;
    // The sign-up panel runs its automatic login as a routine of the session component, which outlives
    // this panel and its scene: after the reply, this panel is reached only through a handle.
    const paso::Ref<LoginBehaviour> self(this);
    const paso::Ref<AccountSessionHandler> session = accountSessionHandler;
    const paso::Ref<ScenesController> scenes = scenesController;
    HttpRequest request{HttpMethod::Post,
                        envManager ? envManager->Address("users/login") : "users/login",
                        {},
                        std::move(body),
                        "application/json"};
    const HttpReply reply = co_await HttpClient::Send(engine(), std::move(request));
    if (!reply.Succeeded()) {
        Log::Error("Login failed: " + (reply.error.empty() ? std::to_string(reply.status) : reply.error));
        if (self) self->OpenWarningSign(static_cast<int>(reply.status));
        co_return;
    }
    // The tester goes straight to the title screen: no session values are stored and no profile is
    // loaded.
    if (tester) {
        if (scenes) scenes->Load(ScenesController::kTitleScreen);
        co_return;
    }
    if (!session || !session->SetNewData(reply.headers)) {
        Log::Error("Login reply's session values were not stored");
        // The player can only try again: the generic warning, which also gives the buttons back.
        if (self && !newAccount) self->OpenWarningSign(static_cast<int>(reply.status));
        co_return;
    }
    // The lines below use members directly, so a panel that is gone has to stop here. After a
    // sign-up the stored session is all this routine leaves behind.
    if (newAccount || !self) co_return;
    if (playerDataController) playerDataController->LoadPlayerData();
    // A status of 1 leads to character creation; any other value, or no profile controller, leads
    // to the wristband panel.
    const bool firstRun = playerDataController && playerDataController->GetUserAccountStatus() == 1;
    CloseLogin();
    if (firstRun) {
        OpenCharacterPanel();
    } else {
        OpenWristbandPanel();
    }
}

void LoginBehaviour::OpenWarningSign(int responseCode) {
    // Every code but 404 gets the general text, even a 200 whose session values could not be
    // stored.
    if (warningText) warningText->text = std::string(responseCode == 404 ? kWrongDataText : kFailureText);
    if (warningPanel) warningPanel->SetActive(true);
}

void LoginBehaviour::CloseWarningSign() {
    SetButtonsInteractable(true);
    if (warningPanel) warningPanel->SetActive(false);
}

void LoginBehaviour::SetButtonsInteractable(bool interactable) {
    // The warning's own button is left out, so it can still be pressed to close the warning and
    // turn these back on.
    for (const auto& button : {recoverPassword, loginButton, createButton})
        if (button) button->SetInteractable(interactable);
}

void LoginBehaviour::CloseLogin() { gameObject().SetActive(false); }

void LoginBehaviour::OpenSignin() {
    if (signinPanel) signinPanel->SetActive(true);
}

void LoginBehaviour::OpenCharacterPanel() {
    if (characterPanel) characterPanel->SetActive(true);
}

void LoginBehaviour::OpenWristbandPanel() {
    if (wristbandPanel) wristbandPanel->SetActive(true);
}

void LoginBehaviour::OpenRecover() {
    if (recoverPanel) recoverPanel->SetActive(true);
}

std::string LoginBehaviour::Inspect() const {
    paso::JsonWriter w;
    w.BeginObject();
    w.Key("isEmailCorrect");
    w.Bool(isEmailCorrect);
    w.Key("ispasswordCorrect");
    w.Bool(ispasswordCorrect);
    w.Key("isTester");
    w.Bool(isTester);
    w.EndObject();
    return w.Take();
}

}  // namespace paso::game
