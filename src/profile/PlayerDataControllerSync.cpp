// The profile's sync with the backend copy: the read after a login, the merge, and the upload.
#include <algorithm>
#include <cstdint>
#include <memory>
#include <string>
#include <utility>

#include "platform/Engine.h"
#include "platform/FileWriter.h"
#include "platform/Json.h"
#include "platform/Log.h"
#include "platform/Wait.h"
#include "platform/http/HttpClient.h"
#include "profile/BackendAddress.h"
#include "profile/PlayerData.h"
#include "profile/PlayerDataController.h"
#include "profile/SessionToken.h"

namespace paso::game {

namespace {

constexpr float kReadDelaySeconds = 10.0f;
// Pauses between attempts of a profile upload the backend could not take: 5 s, doubling to 5 minutes.
constexpr float kFirstUploadRetrySeconds = 5.0f;
constexpr float kLongestUploadRetrySeconds = 300.0f;

// An authenticated request to the backend, addressed and signed with the stored login token.
HttpRequest BackendRequest(paso::Engine& engine, HttpMethod method, const char* path) {
    const BackendAddress* env = engine.FindObjectOfType<BackendAddress>();
    HttpRequest request{method, env ? env->Address(path) : std::string(path), {}, "", ""};
    SessionToken* session = engine.FindObjectOfType<SessionToken>();
    request.Header("auth", session ? session->AuthToken() : std::string());
    return request;
}

}  // namespace

void PlayerDataController::LoadPlayerData() {
    accountRead_ = AccountRead::Waiting;
    StartRoutine(ReadPlayerData());
}

paso::Routine PlayerDataController::ReadPlayerData() {
    accountRead_ = AccountRead::Waiting;
    co_await paso::WaitSeconds{kReadDelaySeconds};
    co_await FetchPlayerData();
}

paso::Routine PlayerDataController::FetchPlayerData() {
    const HttpReply reply =
        co_await HttpClient::Send(engine(), BackendRequest(engine(), HttpMethod::Get, "users/account"));
    if (!reply.Succeeded()) {
        Log::Error(reply.error);
        accountRead_ = AccountRead::Failed;
        co_return;
    }
    if (!MergeBackendCopy(reply.body)) {
        accountRead_ = AccountRead::Failed;
        co_return;
    }
    accountRead_ = AccountRead::Done;
    if (uploadAfterRead_) {
        uploadAfterRead_ = false;
        StartRoutine(SendPlayerDataToServer());
    }
}

void PlayerDataController::CompareData(const std::string& data) { MergeBackendCopy(data); }

bool PlayerDataController::MergeBackendCopy(const std::string& data) {
    PlayerData fetched;
    if (!paso::Json::Read(data, fetched).ok) {
        Log::Error("the backend's profile is not valid JSON; the local profile is kept");
        return false;
    }
    // The backend's copy always carries the account's e-mail; an object without one is no profile, and
    // taking it would replace the player's profile with an empty one.
    if (fetched.email.empty()) {
        Log::Error("the backend's reply carries no profile; the local profile is kept");
        return false;
    }
    // Assigned in place, so that lists handed out by the getters stay the profile's own.
    if (playerData->email.empty() || playerData->email != fetched.email) *playerData = std::move(fetched);
    ApplyRankRow();
    if (std::optional<float> limit = EnergyLimit(); limit && playerData->avatar.currentEnergy > *limit)
        playerData->avatar.currentEnergy = *limit;
    SavePlayerData();
    return true;
}

paso::Routine PlayerDataController::SendPlayerDataToServer() {
    if (accountRead_ == AccountRead::Waiting || accountRead_ == AccountRead::Failed) {
        // Before the read after a login the profile here may be a fresh install's empty one: uploaded,
        // it would replace the player's progress on the backend, and the read would bring it back.
        Save(paso::Json::Write(*playerData));
        uploadAfterRead_ = true;
        Log::Info("the profile upload waits for the account read after the login");
        if (accountRead_ == AccountRead::Failed) {
            accountRead_ = AccountRead::Waiting;
            StartRoutine(FetchPlayerData());
        }
        co_return;
    }
    ++uploadsAsked_;
    // One upload at a time, so an older copy never lands after a newer one; the one under way sends
    // the newest profile again once its own reply is in.
    if (uploading_) {
        // Saved now all the same: the device's copy is the reference.
        Save(paso::Json::Write(*playerData));
        co_return;
    }
    uploading_ = true;
    // Cleared however the routine ends, also when it is stopped while it waits.
    struct Busy {
        bool& flag;
        ~Busy() { flag = false; }
    } busy{uploading_};
    float pause = kFirstUploadRetrySeconds;
    std::uint64_t sent = 0;
    while (sent != uploadsAsked_) {
        sent = uploadsAsked_;
        std::string text = paso::Json::Write(*playerData);
        const std::uint64_t saved = Save(text);
        // The backend's copy never gets ahead of the one on the device; the frames go on meanwhile.
        // Built before the co_await: g++ 12 frees a temporary awaitable's function twice.
        const paso::WaitUntil written{
            [this, saved] { return paso::FileWriter::Done(playerDataPath, saved); }};
        co_await written;
        HttpRequest request = BackendRequest(engine(), HttpMethod::Patch, "users/update");
        request.contentType = "application/json";
        request.body = std::move(text);
        const HttpReply reply = co_await HttpClient::Send(engine(), std::move(request));
        if (reply.Succeeded()) {
            pause = kFirstUploadRetrySeconds;
            continue;
        }
        Log::Error(reply.error + " " + reply.BodyExcerpt());
        // An unreachable or busy backend is asked again later with the newest profile; a refusal of
        // this copy (a malformed or oversized profile, a login that is no longer valid) is not.
        const bool retry =
            reply.networkError || reply.status == 408 || reply.status == 429 || reply.status >= 500;
        if (!retry) break;
        co_await paso::WaitSecondsRealtime{pause};
        pause = std::min(pause * 2.0f, kLongestUploadRetrySeconds);
        sent = 0;
    }
}

void PlayerDataController::UploadPlayerDataOnPause() { StartRoutine(SendPlayerDataToServer()); }

}  // namespace paso::game
