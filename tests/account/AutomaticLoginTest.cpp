/*
 * Drives a sign-up against a scripted server and removes both account panels while the login that
 * follows is still waiting for its reply. The session and the profile belong to the rig, so they
 * can still be read once the panels are gone, and their values show whether the login ran to its
 * end.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <thread>

#include "../http/LoopbackServer.h"
#include "BackendRig.h"
#include "account/LoginBehaviour.h"
#include "account/SigninBehaviour.h"

using namespace paso::game;

namespace {

using paso::test::BackendRig;
using paso::test::LoopbackServer;
using paso::test::ReceivedRequest;

// The login that follows a new account must store its session even when the player taps continue
// (which hides the sign-up panel) and the start scene goes before the login's reply comes in.
TEST(AutomaticLoginTest, OutlivesTheSignUpPanelAndTheLoginPanel) {
    LoopbackServer server([](const ReceivedRequest& r) {
        if (r.target.find("users/login") == std::string::npos) return LoopbackServer::Reply(200, "{}");
        // Holds the login's reply back for 300 ms, which gives the test time to remove both panels
        // first.
        std::this_thread::sleep_for(std::chrono::milliseconds(300));
        return LoopbackServer::Reply(200, "{}", "auth: token-a\r\nrauth: token-r\r\nencrypted: token-e\r\n");
    });
    EnvManager::OverrideBaseAddress(server.Url("/"));
    paso::test::TempFolder folder;
    {
        BackendRig rig(folder.Path() / "data");
        paso::GameObject& loginPanel = rig.engine.CreateObject("LoginPanel");
        LoginBehaviour& login = loginPanel.AddComponent<LoginBehaviour>();
        loginPanel.SetActive(false);
        paso::GameObject& signinPanel = rig.engine.CreateObject("SigninPanel");
        SigninBehaviour& signin = signinPanel.AddComponent<SigninBehaviour>();
        signin.loginHandler = login;
        rig.engine.Step();
        signin.newAccount = {"Ana", "ana@example.test", "long-enough-1"};
        // Set directly, in place of typing into the form, so that ValidateAccountData finds the
        // four field checks passed.
        signin.isNameCorrect = signin.isEmailCorrect = signin.ispasswordCorrect = signin.isConfirmCorrect =
            true;
        signin.termsAreAccepted = true;

        signin.StartRoutine(signin.ValidateAccountData());
        // Two requests mean the sign-up and then the login; removing the panels sooner could keep
        // the login from being sent at all.
        ASSERT_TRUE(rig.StepUntil([&] { return server.Requests().size() >= 2; }))
            << "the login was never sent";
        signinPanel.SetActive(false);
        rig.engine.Destroy(loginPanel);
        ASSERT_TRUE(rig.StepUntil([&] { return rig.session->GetToken()["auth"] == "token-a"; }))
            << "the session of the automatic login was lost";
        EXPECT_EQ(rig.session->GetToken()["rauth"], "token-r");
        EXPECT_EQ(rig.profile->GetUserEmail(), "ana@example.test");
        EXPECT_EQ(rig.profile->GetUserAccountStatus(), 1);
    }
    EnvManager::OverrideBaseAddress("");
}

}  // namespace
