// The profile's sync with the backend copy: the read after a login, the merge, and the upload.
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

// An authenticated request to the backend, addressed and signed with the stored login token.
HttpRequest BackendRequest(paso::Engine& engine, HttpMethod method, const char* path) {
    const BackendAddress* env = engine.FindObjectOfType<BackendAddress>();
    HttpRequest request{method, env ? env->Address(path) : std::string(path), {}, "", ""};
    SessionToken* session = engine.FindObjectOfType<SessionToken>();
    request.Header("auth", session ? session->AuthToken() : std::string());
    return request;
}

}  // namespace

void PlayerDataController::LoadPlayerData() { StartRoutine(ReadPlayerData()); }

paso::Routine PlayerDataController::ReadPlayerData() {
    co_await paso::WaitSeconds{kReadDelaySeconds};
    const HttpReply reply =
        co_await HttpClient::Send(engine(), BackendRequest(engine(), HttpMethod::Get, "users/account"));
    if (!reply.Succeeded()) {
        Log::Error(reply.error);
        co_return;
    }
    CompareData(reply.body);
}

void PlayerDataController::CompareData(const std::string& data) {
    PlayerData fetched;
    if (!paso::Json::Read(data, fetched).ok) {
        Log::Error("the backend's profile is not valid JSON; the local profile is kept");
        return;
    }
    // The backend's copy always carries the account's e-mail; an object without one is no profile, and
    // taking it would replace the player's profile with an empty one.
    if (fetched.email.empty()) {
        Log::Error("the backend's reply carries no profile; the local profile is kept");
        return;
    }
    // Assigned in place, so that lists handed out by the getters stay the profile's own.
    if (playerData->email.empty() || playerData->email != fetched.email) *playerData = std::move(fetched);
    ApplyRankRow();
    if (std::optional<float> limit = EnergyLimit(); limit && playerData->avatar.currentEnergy > *limit)
        playerData->avatar.currentEnergy = *limit;
    SavePlayerData();
}

paso::Routine PlayerDataController::SendPlayerDataToServer() {
    std::string text = paso::Json::Write(*playerData);
    const std::uint64_t saved = Save(text);
    // The backend's copy never gets ahead of the one on the device; the frames go on meanwhile.
    co_await paso::WaitUntil{[this, saved] { return paso::FileWriter::Done(playerDataPath, saved); }};
    HttpRequest request = BackendRequest(engine(), HttpMethod::Patch, "users/update");
    request.contentType = "application/json";
    request.body = std::move(text);
    const HttpReply reply = co_await HttpClient::Send(engine(), std::move(request));
    if (!reply.Succeeded()) Log::Error(reply.error + " " + reply.BodyExcerpt());
}

void PlayerDataController::UploadPlayerDataOnPause() { StartRoutine(SendPlayerDataToServer()); }

}  // namespace paso::game
