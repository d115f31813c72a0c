/*
 * Picks the panel a player sees at start-up, using one request with the stored login token and at
 * most one more with the refresh token. Start looks up the components it needs and launches
 * ValidateTokenStatus, which hands over to RefreshToken only on a 401. Whichever step settles the
 * outcome first hides this object and then shows one panel.
 */
#include "account/AccountRefresh.h"

#include <map>
#include <string>

#include "account/AccountSessionHandler.h"
#include "account/EnvManager.h"
#include "platform/Engine.h"
#include "platform/Log.h"
#include "platform/http/HttpClient.h"
#include "profile/PlayerDataController.h"

namespace paso::game {

namespace {

// Without an EnvManager the bare path is returned: "users/account" instead of the base address,
// "v1/" and "users/account".
std::string Address(const paso::Ref<EnvManager>& env, const char* path) {
    return env ? env->Address(path) : std::string(path);
}

}  // namespace

void AccountRefresh::Start() {
    envManager = engine().FindObjectOfType<EnvManager>();
    playerDataController = engine().FindObjectOfType<PlayerDataController>();
    accountSessionHandler = engine().FindObjectOfType<AccountSessionHandler>();
    if (!playerDataController || !accountSessionHandler)
        Log::Error("AccountRefresh: the scene lacks the profile or the session component; going to sign-up");
    // A player who left before signing up has an empty e-mail: a token check could only fail.
    if (!playerDataController || !accountSessionHandler || playerDataController->GetUserEmail().empty()) {
        CloseAccountValitaion();
        OpenSignin();
        return;
    }
    StartRoutine(ValidateTokenStatus());
}

paso::Routine AccountRefresh::ValidateTokenStatus() {
    const std::string token =
        accountSessionHandler ? accountSessionHandler->GetToken()["auth"] : std::string();
    HttpRequest request{HttpMethod::Get, Address(envManager, "users/account"), {}, "", ""};
    request.Header("auth", token);
    const HttpReply reply = co_await HttpClient::Send(engine(), std::move(request));
    // The panel stays open here, because RefreshToken closes it on both of its own ways out. Other
    // failures, a 500 for example, skip the refresh and end at sign-up.
    if (reply.status == 401) {
        StartRoutine(RefreshToken());
        co_return;
    }
    CloseAccountValitaion();
    if (reply.status == 200) {
        OpenWristbandConnection();
    } else {
        OpenSignin();
    }
}

paso::Routine AccountRefresh::RefreshToken() {
    std::map<std::string, std::string> tokens;
    // One GetToken call supplies both headers, so they come from the same read of the file. With
    // no handler the map stays empty and both headers are sent as empty strings.
    if (accountSessionHandler) tokens = accountSessionHandler->GetToken();
    HttpRequest request{HttpMethod::Get, Address(envManager, "users/refreshToken"), {}, "", ""};
    request.Header("refresh", tokens["rauth"]).Header("encrypted", tokens["encrypted"]);
    const HttpReply reply = co_await HttpClient::Send(engine(), std::move(request));
    // A reply without the three session values cannot be used: the player logs in again rather than
    // staying on this panel, which has nothing to tap.
    if (reply.status == 200 && accountSessionHandler && accountSessionHandler->SetNewData(reply.headers)) {
        // SetNewData returned true, so the new values are already in the file before the wristband
        // panel opens.
        CloseAccountValitaion();
        OpenWristbandConnection();
        co_return;
    }
    // The login token is not tried again after a failed refresh, so the two routines cannot loop.
    CloseAccountValitaion();
    OpenLogin();
}

void AccountRefresh::CloseAccountValitaion() { gameObject().SetActive(false); }

void AccountRefresh::OpenLogin() { Show(LoginPanel); }

void AccountRefresh::OpenSignin() { Show(SigninPanel); }

void AccountRefresh::OpenWristbandConnection() { Show(wristbandPanel); }

void AccountRefresh::Show(const paso::Ref<paso::GameObject>& panel) {
    if (panel) panel->SetActive(true);
}

}  // namespace paso::game
