#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <string>
#include <vector>

#include "../http/LoopbackServer.h"
#include "BackendRig.h"
#include "platform/Log.h"
#include "profile/PlayerData.h"

using namespace paso::game;

namespace {

using paso::HttpMethod;
using paso::Log;
using paso::test::BackendRig;
using paso::test::LoopbackServer;
using paso::test::ReceivedRequest;

// Runs frames past the end of a started read's 10 s wait (virtual time), then until its reply is in.
bool FinishRead(BackendRig& rig, int frames) {
    rig.engine.RunFrames(frames);
    if (!rig.StepUntil([&] { return rig.http->InFlight() == 0; })) return false;
    rig.engine.Step();  // the routine resumes in the frame after the reply came in
    return true;
}

// The read that follows a login: the wait, the request, the merge.
bool RunRead(BackendRig& rig) {
    rig.profile->LoadPlayerData();
    return FinishRead(rig, 10 * 60 + 5);
}

// Lets a started upload finish.
bool RunUpload(BackendRig& rig) {
    // The upload leaves once its save is on disk, at the next frame after that.
    rig.profile->WaitForSaves();
    rig.engine.Step();
    if (!rig.StepUntil([&] { return rig.http->InFlight() == 0; })) return false;
    rig.engine.Step();
    return true;
}

class ProfileSyncTest : public paso::test::BackendTest {};

// The winner of the merge is decided by the e-mail alone (exact comparison); the kept profile
// then gets its rank row, its energy capped to that row's slots, and is saved.
TEST_F(ProfileSyncTest, ReadAfterLoginKeepsTheRightCopy) {
    enum class Local { NoEmail, SameEmail, EmailInOtherCase };
    struct Case {
        const char* name;
        Local local;
        int localCoins;
        const char* backendProfile;  // EMAIL stands for the account's e-mail
        int coins;
        const char* rank;
        float energy;
        bool backendWins;
    } cases[] = {
        {"fresh profile takes the backend copy", Local::NoEmail, 100,
         R"({"email":"EMAIL","coins":350,"avatar":{"rank":2,"currentEnergy":1.0}})", 350, "D", 1.0f, true},
        {"same e-mail keeps the local profile", Local::SameEmail, 20, R"({"email":"EMAIL","coins":900})", 20,
         "E", 4.0f, false},
        {"energy above the rank's slots is capped", Local::NoEmail, 100,
         R"({"email":"EMAIL","coins":10,"avatar":{"rank":1,"currentEnergy":12.0}})", 10, "E", 4.0f, true},
        {"e-mails differing in case are different", Local::EmailInOtherCase, 20,
         R"({"email":"EMAIL","coins":555})", 555, "E", 4.0f, true},
        {"a copy without coins gets the new record's 100", Local::NoEmail, 40,
         R"({"email":"EMAIL","name":"Bea","avatar":{"rank":1,"currentEnergy":2.0}})", 100, "E", 2.0f, true},
    };
    int index = 0;
    for (const Case& c : cases) {
        auto rig = std::make_unique<BackendRig>(folder.Path() / ("case" + std::to_string(++index)));
        const std::string email = "sync" + std::to_string(index) + "@example.test";
        ASSERT_TRUE(rig->SignUpAndLogIn(email)) << c.name;
        std::string backendProfile = c.backendProfile;
        backendProfile.replace(backendProfile.find("EMAIL"), 5, email);
        ASSERT_TRUE(rig->Send(HttpMethod::Patch, "users/update", backendProfile, rig->Auth()).Succeeded())
            << c.name;

        if (c.local == Local::SameEmail) rig->profile->UpdateUserEmail(email);
        if (c.local == Local::EmailInOtherCase) rig->profile->UpdateUserEmail("Sync" + email.substr(4));
        rig->profile->UpdateUserCoins(c.localCoins - rig->profile->GetUserCoins());
        const std::string localEmail = rig->profile->GetUserEmail();

        ASSERT_TRUE(RunRead(*rig)) << c.name;
        EXPECT_EQ(rig->profile->GetUserEmail(), c.backendWins ? email : localEmail) << c.name;
        EXPECT_EQ(rig->profile->GetUserCoins(), c.coins) << c.name;
        EXPECT_EQ(rig->ranks->GetRank(), c.rank) << c.name;
        EXPECT_FLOAT_EQ(rig->profile->playerData->avatar.currentEnergy, c.energy) << c.name;
        // The kept profile was saved.
        EXPECT_EQ(rig->ProfileFile(), rig->profile->Inspect()) << c.name;
        EXPECT_NE(rig->ProfileFile().find("\"coins\":" + std::to_string(c.coins) + ","), std::string::npos)
            << c.name;
    }
}

// A read that fails or brings no profile leaves the profile and its file alone.
TEST(ProfileSyncFailureTest, UnusableReadChangesNothing) {
    struct Case {
        const char* name;
        std::string reply;
        const char* logged;
    } cases[] = {
        {"invalid JSON", LoopbackServer::Reply(200, R"({"email":"x@example.test","coins":)"),
         "not valid JSON"},
        {"not an object", LoopbackServer::Reply(200, "[1,2]"), "not valid JSON"},
        // Read as a profile, it would be an all-default one that replaces the player's.
        {"an object that is no profile", LoopbackServer::Reply(200, R"({"message":"ok"})"), "no profile"},
        {"expired token", LoopbackServer::Reply(401, R"({"message":"token expired"})"), "HTTP/1.1 401"},
        {"backend failure", LoopbackServer::Reply(503, ""), "HTTP/1.1 503"},
    };
    for (const Case& c : cases) {
        LoopbackServer server([&](const ReceivedRequest&) { return c.reply; });
        EnvManager::OverrideBaseAddress(server.Url("/"));
        paso::test::TempFolder folder;
        BackendRig rig(folder.Path() / "data");
        rig.session->SetNewData({{"auth", "token-a"}, {"rauth", "token-r"}, {"encrypted", "token-e"}});
        rig.profile->UpdateUserCoins(-70);  // in memory only: the file still holds 100
        const std::string fileBefore = rig.ProfileFile();
        const std::string profileBefore = rig.profile->Inspect();
        const std::size_t mark = Log::Mark();

        rig.profile->LoadPlayerData();
        rig.engine.RunFrames(10 * 60 - 10);
        EXPECT_TRUE(server.Requests().empty()) << c.name << ": the read waits 10 s";
        ASSERT_TRUE(FinishRead(rig, 15)) << c.name;
        ASSERT_EQ(server.Requests().size(), 1u) << c.name;
        EXPECT_EQ(server.Requests()[0].target, "/v1/users/account") << c.name;
        EXPECT_EQ(server.Requests()[0].Header("auth"), "token-a") << c.name;

        EXPECT_EQ(rig.profile->Inspect(), profileBefore) << c.name;
        EXPECT_EQ(rig.ProfileFile(), fileBefore) << c.name;
        EXPECT_TRUE(Log::ContainsSince(mark, c.logged)) << c.name;
        EnvManager::OverrideBaseAddress("");
    }
}

// Between a login and the account read that brings the backend's copy, no upload may replace that copy:
// the profile here may still be a fresh install's empty one. A held upload runs once after the read,
// with the profile the read brought; after a failed read, the next upload asks for the account again.
TEST(ProfileSyncGateTest, UploadsWaitForTheAccountReadAfterALogin) {
    const std::string backendCopy = R"({"email":"rayo@example.test","coins":900,"avatar":{"rank":3}})";
    struct Case {
        const char* name;
        std::vector<int> readStatuses;  // the replies to the account reads, in turn
        std::vector<std::string> seen;  // the methods the backend sees, in order
        int coins;                      // the profile's at the end
    } cases[] = {
        {"the read brings the copy", {200}, {"GET", "PATCH"}, 900},
        {"the read fails, the next upload asks again", {503, 200}, {"GET", "GET", "PATCH"}, 900},
        {"every read fails: nothing is uploaded", {503, 503}, {"GET", "GET"}, 100},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::atomic<std::size_t> reads = 0;
        LoopbackServer server([&](const ReceivedRequest& r) {
            if (r.method != "GET") return LoopbackServer::Reply(200, "{}");
            const int status = c.readStatuses[std::min(reads++, c.readStatuses.size() - 1)];
            return LoopbackServer::Reply(status, status == 200 ? backendCopy : "");
        });
        EnvManager::OverrideBaseAddress(server.Url("/"));
        paso::test::TempFolder folder;
        BackendRig rig(folder.Path() / "data");
        rig.session->SetNewData({{"auth", "token-a"}, {"rauth", "token-r"}, {"encrypted", "token-e"}});
        const auto settle = [&] {
            for (int round = 0; round < 4; ++round) ASSERT_TRUE(RunUpload(rig));
        };

        testing::internal::CaptureStderr();
        rig.profile->LoadPlayerData();
        rig.engine.RunFrames(60);
        // A pause during the read's wait, with the empty profile of a fresh install.
        rig.engine.SetApplicationPaused(true);
        rig.engine.SetApplicationPaused(false);
        rig.engine.RunFrames(5);
        EXPECT_TRUE(server.Requests().empty()) << "nothing goes up before the read";
        ASSERT_TRUE(FinishRead(rig, 10 * 60));
        settle();
        if (c.readStatuses.size() > 1) {
            EXPECT_EQ(rig.profile->accountRead(), PlayerDataController::AccountRead::Failed);
            rig.profile->StartRoutine(rig.profile->SendPlayerDataToServer());
            settle();
        }
        testing::internal::GetCapturedStderr();

        std::vector<std::string> seen;
        for (const ReceivedRequest& r : server.Requests()) seen.push_back(r.method);
        EXPECT_EQ(seen, c.seen);
        for (const ReceivedRequest& r : server.Requests()) {
            if (r.method == "PATCH") {
                EXPECT_NE(r.body.find("\"coins\":900,"), std::string::npos) << r.body;
            }
        }
        EXPECT_EQ(rig.profile->GetUserCoins(), c.coins);
        EnvManager::OverrideBaseAddress("");
    }
}

// The upload carries the whole profile with the login token; pausing the game uploads too.
TEST_F(ProfileSyncTest, UploadAndPauseReachTheBackend) {
    auto rig = MakeRig();
    const std::string email = "upload@example.test";
    ASSERT_TRUE(rig->SignUpAndLogIn(email));
    rig->profile->UpdateUserEmail(email);
    rig->profile->UpdateUserCoins(677);
    const std::size_t mark = Log::Mark();

    rig->profile->StartRoutine(rig->profile->SendPlayerDataToServer());
    ASSERT_TRUE(RunUpload(*rig));
    EXPECT_EQ(rig->ProfileFile(), rig->profile->Inspect()) << "the upload saves first";
    EXPECT_EQ(rig->Send(HttpMethod::Get, "users/account", "", rig->Auth()).body, rig->profile->Inspect());

    rig->profile->UpdateUserCoins(1);
    rig->engine.SetApplicationPaused(true);
    ASSERT_TRUE(RunUpload(*rig));
    EXPECT_EQ(rig->Send(HttpMethod::Get, "users/account", "", rig->Auth()).body, rig->profile->Inspect());
    EXPECT_NE(rig->profile->Inspect().find("\"coins\":778,"), std::string::npos);

    // Neither the token nor the profile (which the upload's body carries) reaches the log.
    for (const auto& line : Log::Since(mark)) {
        EXPECT_EQ(line.text.find(rig->Auth()), std::string::npos) << line.text;
        EXPECT_EQ(line.text.find(email), std::string::npos) << line.text;
    }
}

TEST_F(ProfileSyncTest, UploadWhileBackendIsDownIsOnlyLogged) {
    auto rig = MakeRig();
    ASSERT_TRUE(rig->SignUpAndLogIn("down@example.test"));
    rig->profile->UpdateUserEmail("down@example.test");
    backend->Stop();
    const std::string before = rig->profile->Inspect();
    const std::size_t mark = Log::Mark();

    rig->profile->StartRoutine(rig->profile->SendPlayerDataToServer());
    ASSERT_TRUE(RunUpload(*rig));
    EXPECT_TRUE(Log::ContainsSince(mark, "Couldn't connect")) << "the error text is logged";
    EXPECT_EQ(rig->profile->Inspect(), before);
    EXPECT_EQ(rig->ProfileFile(), before);
    rig->engine.RunFrames(10);  // the game goes on
    EXPECT_EQ(rig->profile->Inspect(), before);
}

}  // namespace
