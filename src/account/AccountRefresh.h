#pragma once

#include "platform/Component.h"
#include "platform/GameObject.h"
#include "platform/Ref.h"

namespace paso::game {

class AccountSessionHandler;
class EnvManager;
class PlayerDataController;

// The account check shown when the game starts: a profile without an e-mail goes to sign-up;
// otherwise the stored login token is tried on "users/account" and, when it has expired, refreshed
// once. The check ends by hiding this panel and showing the wristband, login or sign-up panel.
class AccountRefresh : public paso::Component {
public:
    paso::Routine ValidateTokenStatus();
    paso::Routine RefreshToken();

    // "Valitaion": spelled so on purpose (docs/architecture.md, glossary).
    void CloseAccountValitaion();
    void OpenLogin();
    void OpenSignin();
    void OpenWristbandConnection();

    // Set when the scene is built.
    paso::Ref<paso::GameObject> LoginPanel;
    paso::Ref<paso::GameObject> SigninPanel;
    paso::Ref<paso::GameObject> wristbandPanel;

    // Found when the check starts.
    paso::Ref<PlayerDataController> playerDataController;
    paso::Ref<AccountSessionHandler> accountSessionHandler;
    paso::Ref<EnvManager> envManager;

protected:
    void Start() override;

private:
    static void Show(const paso::Ref<paso::GameObject>& panel);
};

}  // namespace paso::game
