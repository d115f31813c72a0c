/*
 * Runs the start-up account check against the real backend or a scripted loopback server, and
 * looks at which panel it opens and what it leaves in the token file. A test prepares tokens and
 * e-mail through a BackendRig, then builds a CheckScene, steps the engine with Finish and compares
 * with ExpectOnly. The order matters: the rig's requests step the engine too, so a scene built
 * earlier would run its check before the setup was complete. The scripted-server test needs no
 * backend and also runs in builds that skip the others.
 */
#include <gtest/gtest.h>

#include <string>

#include "../http/LoopbackServer.h"
#include "BackendRig.h"
#include "account/AccountRefresh.h"
#include "platform/Json.h"
#include "platform/Log.h"

using namespace paso::game;

namespace {

using paso::Files;
using paso::GameObject;
using paso::HttpMethod;
using paso::test::BackendRig;
using paso::test::LoopbackServer;
using paso::test::ReceivedRequest;

enum class Panel { Signin, Login, Wristband };

// The start-up scene: three hidden panels and the account check, which runs on the next frame.
struct CheckScene {
    explicit CheckScene(BackendRig& rig) : rig(rig) {
        signin = &Hidden("SigninPanel");
        login = &Hidden("LoginPanel");
        wristband = &Hidden("wristbandPanel");
        panel = &rig.engine.CreateObject("AccountValidation");
        // The check runs on the next engine step, so its panels have to be assigned before then.
        AccountRefresh& check = panel->AddComponent<AccountRefresh>();
        check.SigninPanel = signin;
        check.LoginPanel = login;
        check.wristbandPanel = wristband;
    }
    GameObject& Hidden(const char* name) {
        GameObject& o = rig.engine.CreateObject(name);
        o.SetActive(false);
        return o;
    }
    // The panels start hidden, so the first one to become active is the check's answer. False
    // means that none appeared within StepUntil's limit, ten seconds by default.
    bool Finish() {
        return rig.StepUntil(
            [&] { return signin->activeSelf() || login->activeSelf() || wristband->activeSelf(); });
    }
    void ExpectOnly(Panel expected, const std::string& name) const {
        EXPECT_EQ(signin->activeSelf(), expected == Panel::Signin) << name;
        EXPECT_EQ(login->activeSelf(), expected == Panel::Login) << name;
        EXPECT_EQ(wristband->activeSelf(), expected == Panel::Wristband) << name;
        EXPECT_FALSE(panel->activeSelf()) << name << ": the check hides itself";
    }

    BackendRig& rig;
    GameObject* signin = nullptr;
    GameObject* login = nullptr;
    GameObject* wristband = nullptr;
    GameObject* panel = nullptr;
};

// The arguments follow the file's order a, r, e, which GetToken returns as auth, rauth and
// encrypted. Writing the file directly lets a test plant values that no login issued.
void WriteTokens(const std::string& a, const std::string& r, const std::string& e) {
    Files::WriteAtomic(Files::DataFolder() / AccountSessionHandler::kFileName,
                       paso::Json::Write(AccountSessionHandler::HeaderData{a, r, e}));
}

// An address where nothing listens.
std::string RefusedAddress() {
    // The probe is there only to obtain a port number: it is destroyed on return, which leaves the
    // port without a listener.
    LoopbackServer probe([](const ReceivedRequest&) { return std::nullopt; });
    return "http://127.0.0.1:" + std::to_string(probe.port()) + "/";
}

class AccountRefreshTest : public paso::test::BackendTest {};

TEST_F(AccountRefreshTest, FreshInstallHasEmptyTokensAndGoesToSignup) {
    auto rig = MakeRig();
    EXPECT_EQ(rig->TokenFile(), R"({"a":"","r":"","e":""})");
    const auto perms =
        std::filesystem::status(Files::DataFolder() / AccountSessionHandler::kFileName).permissions();
    // The mask keeps the nine read, write and execute bits; of these only the owner's read and
    // write may be set, since the file holds session values.
    EXPECT_EQ(perms & std::filesystem::perms::all,
              std::filesystem::perms::owner_read | std::filesystem::perms::owner_write);
    // The map has the names of the session headers in place of the file's one-letter keys, and
    // holds all three even when the values are empty.
    EXPECT_EQ(rig->session->GetToken(),
              (std::map<std::string, std::string>{{"auth", ""}, {"encrypted", ""}, {"rauth", ""}}));
    CheckScene scene(*rig);
    ASSERT_TRUE(scene.Finish());
    scene.ExpectOnly(Panel::Signin, "fresh install");
}

// Each row starts from a signed-up, logged-in player unless it says otherwise; the backend's clock
// is moved forward to expire the login token (1 h) or the refresh token (30 days).
TEST_F(AccountRefreshTest, StartupCheckSendsThePlayerOn) {
    enum class Setup {
        NoEmail,
        ValidToken,
        ExpiredToken,
        ExpiredWithWrongCompanion,
        BothExpired,
        BackendDown
    };
    struct Case {
        const char* name;
        Setup setup;
        Panel expected;
        bool tokensReplaced;
    } cases[] = {
        // A player who quit before signing up keeps stale values but no e-mail: straight to sign-up.
        {"no e-mail", Setup::NoEmail, Panel::Signin, false},
        {"valid token", Setup::ValidToken, Panel::Wristband, false},
        {"expired token, refresh accepted", Setup::ExpiredToken, Panel::Wristband, true},
        {"expired token, refresh refused with 403", Setup::ExpiredWithWrongCompanion, Panel::Login, false},
        {"expired token and refresh token", Setup::BothExpired, Panel::Login, false},
        {"backend unreachable", Setup::BackendDown, Panel::Signin, false},
    };
    int index = 0;
    for (const Case& c : cases) {
        // The rows share one backend, so the offset left by the previous row has to go before this
        // one signs up. The folder and the e-mail are numbered to keep the rows apart as well.
        backend->SetClockOffset(0);
        // This override is in place only while the rig is built. The row relies on the rig keeping
        // the address after the override is pointed back at the backend below.
        if (c.setup == Setup::BackendDown) EnvManager::OverrideBaseAddress(RefusedAddress());
        auto rig = std::make_unique<BackendRig>(folder.Path() / ("case" + std::to_string(++index)));
        const std::string email = "player" + std::to_string(index) + "@example.test";
        if (c.setup == Setup::NoEmail) {
            WriteTokens("stale-a", "stale-r", "stale-e");
        } else if (c.setup == Setup::BackendDown) {
            WriteTokens("stale-a", "stale-r", "stale-e");
            rig->profile->UpdateUserEmail(email);
        } else {
            ASSERT_TRUE(rig->SignUpAndLogIn(email)) << c.name;
            rig->profile->UpdateUserEmail(email);
        }
        switch (c.setup) {
            case Setup::ExpiredToken:
                // Two hours is past the login token's one hour and far inside the refresh token's
                // 30 days, so a refresh is needed and still possible.
                backend->SetClockOffset(2 * 3600);
                break;
            case Setup::ExpiredWithWrongCompanion: {
                auto tokens = rig->session->GetToken();
                // auth and rauth stay the real ones; only the encrypted value is wrong, so the
                // refusal can be put down to it.
                WriteTokens(tokens["auth"], tokens["rauth"], "not-the-companion");
                backend->SetClockOffset(2 * 3600);
                break;
            }
            case Setup::BothExpired:
                // One day past the refresh token's 30 days, so the refresh is refused as well.
                backend->SetClockOffset(31LL * 24 * 3600);
                break;
            default:
                break;
        }
        if (c.setup == Setup::BackendDown) EnvManager::OverrideBaseAddress(backend->BaseUrl());
        // Taken after the setup, so that a difference can come only from the check.
        const std::string before = rig->TokenFile();
        const std::size_t mark = paso::Log::Mark();
        CheckScene scene(*rig);
        ASSERT_TRUE(scene.Finish()) << c.name;
        scene.ExpectOnly(c.expected, c.name);
        if (!c.tokensReplaced) {
            EXPECT_EQ(rig->TokenFile(), before) << c.name;
        } else {
            auto tokens = rig->session->GetToken();
            EXPECT_NE(rig->TokenFile(), before) << c.name;
            EXPECT_FALSE(tokens["auth"].empty() || tokens["rauth"].empty() || tokens["encrypted"].empty())
                << c.name;
            EXPECT_EQ(rig->Send(HttpMethod::Get, "users/account", "", tokens["auth"]).status, 200)
                << c.name << ": the refreshed token works";
        }
        // Session values never reach the log.
        for (const auto& [key, value] : rig->session->GetToken()) {
            // Searching for an empty string succeeds at position 0 of any line, so an empty value
            // is counted as not found without a search.
            for (const auto& line : paso::Log::Since(mark))
                EXPECT_EQ(value.empty() ? std::string::npos : line.text.find(value), std::string::npos)
                    << c.name;
        }
    }
}

// A refresh reply that lacks one of the session values stores nothing. The player is sent to the
// login panel rather than left on the check panel, which offers nothing to tap.
TEST(AccountRefreshHeadersTest, RefreshReplyWithoutAllValuesStoresNothingAndGoesToLogin) {
    const char* replies[] = {
        "auth: n1\r\nrauth: n2\r\n",
        "auth: n1\r\nencrypted: n3\r\n",
        "rauth: n2\r\nencrypted: n3\r\n",
    };
    for (const char* headers : replies) {
        // The account request is turned down with 401, which drives the check on to the refresh;
        // that one is answered 200 with one of the three headers left out.
        LoopbackServer server([&](const ReceivedRequest& r) -> std::optional<std::string> {
            if (r.target == "/v1/users/account") return LoopbackServer::Reply(401, "");
            return LoopbackServer::Reply(200, "", headers);
        });
        EnvManager::OverrideBaseAddress(server.Url("/"));
        paso::test::TempFolder folder;
        BackendRig rig(folder.Path() / "data");
        rig.profile->UpdateUserEmail("ana@example.test");
        WriteTokens("old-a", "old-r", "old-e");
        const std::string before = rig.TokenFile();
        CheckScene scene(rig);
        ASSERT_TRUE(scene.Finish()) << headers;
        scene.ExpectOnly(Panel::Login, headers);
        EXPECT_EQ(rig.TokenFile(), before) << headers;
        // One account request and then one refresh, with no second try. The file's r value travels
        // in a header named refresh, not rauth.
        ASSERT_EQ(server.Requests().size(), 2u);
        EXPECT_EQ(server.Requests()[0].Header("auth"), "old-a");
        EXPECT_EQ(server.Requests()[1].Header("refresh"), "old-r");
        EXPECT_EQ(server.Requests()[1].Header("encrypted"), "old-e");
        EnvManager::OverrideBaseAddress("");
    }
}

}  // namespace
