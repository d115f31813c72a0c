/*
 * Sends journal entries to the backend one at a time and adds their totals to the player's
 * profile. A single long-running routine, Sender, serves queued requests first and otherwise
 * retries the current account's unsent entries after a growing pause. A requester gets a ticket
 * and polls State for the outcome; applying the entries is then left to it, whereas after its own
 * retries Sender applies what was stored. Awake has to run before Start, which uses the loaded
 * journal. The journal is marked before the profile changes and closed after it is saved.
 */
#include "band/ActivityUploader.h"

#include <algorithm>
#include <limits>
#include <utility>

#include "account/AccountSessionHandler.h"
#include "account/EnvManager.h"
#include "platform/Engine.h"
#include "platform/Files.h"
#include "platform/Json.h"
#include "platform/JsonWriter.h"
#include "platform/Log.h"
#include "platform/Wait.h"
#include "platform/http/HttpClient.h"
#include "profile/PlayerData.h"
#include "profile/PlayerDataController.h"
#include "profile/WristData.h"

namespace paso::game {

namespace {

// The design's day record with the phone's calendar day added: the backend files it under that day.
std::string UploadBody(const JournalEntry& entry) {
    WristData day;
    day.steps = entry.totals.steps;
    day.distance = entry.totals.distance;
    day.calories = entry.totals.calories;
    if (entry.night) day.sleepData = entry.sleepData;
    std::string body = Json::Write(day);
    // The closing brace is removed so the date can be appended as one more field, and is then put
    // back. This relies on the written record ending in that brace and holding at least one field.
    // JsonWriter supplies the quoting.
    body.pop_back();
    JsonWriter date;
    date.String(entry.day);
    return body + R"(,"date":)" + date.Take() + "}";
}

// Refusals that no retry can change (a day too old for the backend, a day past its cap): the entry
// is given up rather than sent for ever. A refused login, a busy or failing backend are retried.
bool RefusedForGood(long status) { return status == 400 || status == 413 || status == 422; }

}  // namespace

void ActivityUploader::Awake() {
    journal_ = std::make_unique<ActivityJournal>(Files::DataFolder() / ActivityJournal::kFileName);
    journal_->Load();
}

void ActivityUploader::Start() {
    playerDataController = engine().FindObjectOfType<PlayerDataController>();
    accountSessionHandler = engine().FindObjectOfType<AccountSessionHandler>();
    envManager = engine().FindObjectOfType<EnvManager>();
    // Recovery comes before Sender starts, because an application would move the profile values
    // that the noted ones are compared with.
    if (playerDataController) journal_->Recover(Mark());
    StartRoutine(Sender());
}

std::string ActivityUploader::Account() const {
    return playerDataController ? playerDataController->GetUserEmail() : std::string();
}

std::uint64_t ActivityUploader::RequestSend(std::string account) {
    // Sender uses ticket 0 for its own retries, so 0 must never be handed out here.
    const std::uint64_t ticket = nextTicket_++;
    requests_.emplace_back(ticket, std::move(account));
    tickets_[ticket] = SendState::Waiting;
    return ticket;
}

ActivityUploader::SendState ActivityUploader::State(std::uint64_t ticket) const {
    const auto it = tickets_.find(ticket);
    // An unknown ticket reads as Offline, so a caller polling it does not wait for ever.
    return it == tickets_.end() ? SendState::Offline : it->second;
}

ProfileMark ActivityUploader::Mark() const {
    // Needs the player data controller; Start and Apply check for it before calling.
    const PlayerDataController& p = *playerDataController;
    return ProfileMark{p.GetMedalConditionSteps(), p.GetUserTotalExp(), p.GetAvatarRankIndex(),
                       p.playerData->avatar.currentEnergy};
}

paso::Routine ActivityUploader::Sender() {
    // Built once, outside the co_await: g++ 12 frees a temporary awaitable's function twice.
    const paso::WaitUntil due{[this] {
        // A queued request goes ahead at once, without regard to the retry pause.
        if (!requests_.empty()) return true;
        // Unprompted retries need all three: passes_ at zero, the pause over and something left to
        // send for the current account.
        return passes_ == 0 && engine().time().unscaledTimeAsDouble() >= nextRetryAt_ &&
               !journal_->Unsent(Account()).empty();
    }};
    for (;;) {
        co_await due;
        std::uint64_t ticket = 0;
        std::string account;
        if (!requests_.empty()) {
            std::tie(ticket, account) = requests_.front();
            requests_.pop_front();
        } else {
            account = Account();
        }
        // The awaited routine hands back no value, so it reports through this flag, which both
        // routines own.
        auto stored = std::make_shared<bool>(false);
        co_await SendUnsent(account, stored);
        if (*stored) {
            pause_ = kFirstPauseSeconds;
        } else {
            // The retry time uses the pause before it is doubled: successive failures wait one,
            // two, then four times the first pause, up to the longest. A failed request with a
            // ticket pushes the retry back as well.
            nextRetryAt_ = engine().time().unscaledTimeAsDouble() + pause_;
            pause_ = std::min(pause_ * 2.0f, kLongestPauseSeconds);
        }
        if (ticket != 0) {
            tickets_[ticket] = *stored ? SendState::Stored : SendState::Offline;
        } else if (passes_ == 0) {
            // passes_ is checked again because it may have changed during the wait for replies.
            // This also runs after a failed send, since entries stored before the failure can
            // already be applied.
            Apply(account, Which::Stored);
        }
    }
}

paso::Routine ActivityUploader::SendUnsent(std::string account, std::shared_ptr<bool> stored) {
    *stored = true;
    paso::HttpClient* http = engine().GetSystem<paso::HttpClient>();
    if (!http) {
        Log::Error("ActivityUploader: no web client");
        *stored = false;
        co_return;
    }
    // A named copy: entries leave the journal while this routine waits for replies.
    const std::vector<JournalEntry> unsent = journal_->Unsent(account);
    for (const JournalEntry& entry : unsent) {
        paso::HttpRequest request;
        request.method = paso::HttpMethod::Post;
        request.url = envManager ? envManager->Address("wristband") : std::string("wristband");
        request.Header("auth",
                       accountSessionHandler ? accountSessionHandler->GetToken()["auth"] : std::string());
        // The key comes from the journal and is the same on every attempt, so if a reply is lost
        // after the backend stored the entry, the resend is recognised as a repeat.
        request.Header("upload-key", entry.key);
        request.body = UploadBody(entry);
        request.contentType = "application/json";
        ++sends_;
        paso::HttpPendingReply pending = http->Send(std::move(request));
        Log::Info("Sending data");
        const paso::HttpReply reply = co_await pending;
        Log::Info("GetResponse");
        if (reply.Succeeded()) {
            Log::Info("Form upload complete!");
            // Marked after each reply, so a later failure does not cause this entry to be sent
            // again.
            journal_->Acknowledge(entry.key);
        } else if (!reply.networkError && RefusedForGood(reply.status)) {
            Log::Error(reply.error + " " + reply.BodyExcerpt());
            journal_->Refuse(entry.key);
        } else {
            Log::Error("Error: " + reply.error);
            ++failedSends_;
            *stored = false;
            // Stops at the first failure; this entry and the rest stay unsent for the next
            // attempt.
            co_return;
        }
    }
}

bool ActivityUploader::Apply(const std::string& account, Which which) {
    if (!playerDataController) return false;
    std::vector<std::string> keys;
    for (const JournalEntry& e : journal_->Unapplied(account)) {
        // Which::All also takes entries the backend has not stored yet; they remain in the journal
        // for sending.
        if (which == Which::All || e.acknowledged) keys.push_back(e.key);
    }
    if (keys.empty()) return false;
    // Noted first: a crash before the profile is saved leaves the profile as noted, and the next start
    // applies again; one after it finds the profile moved and only closes the application.
    if (!journal_->BeginApply(keys, Mark())) {
        Log::Error("ActivityUploader: the journal could not be written; the day is applied later");
        return false;
    }
    std::int64_t steps = 0;
    WristData day;
    day.distance = 0.0;
    day.calories = 0.0;
    bool paysNight = false;
    // Walks the journal itself rather than the copies made above, because BeginApply has only now
    // decided which entries pay their night.
    for (const JournalEntry& e : journal_->Data().entries) {
        if (std::find(keys.begin(), keys.end(), e.key) == keys.end()) continue;
        steps += e.totals.steps;
        day.distance += e.totals.distance;
        day.calories += e.totals.calories;
        if (e.paysNight) {
            paysNight = true;
            day.sleepData = e.sleepData;
        }
    }
    // The sum is kept in 64 bits and capped for the day record, whose step count is narrower; the
    // medal counter gets the full sum.
    day.steps =
        static_cast<std::int32_t>(std::min<std::int64_t>(steps, std::numeric_limits<std::int32_t>::max()));
    playerDataController->UpdateMedalConditionSteps(steps);
    if (paysNight) playerDataController->UpdateMedalConditionSleepRaiting(day.sleepData.sleepRating);
    // A false result from ConvertDay leads to an explicit save, so the medal counters changed just
    // above are saved before the journal closes the application.
    if (!playerDataController->ConvertDay(day, paysNight)) playerDataController->SavePlayerData();
    // Must come after the save: closing first would mark the entries as applied even if the
    // profile never reached the disk.
    journal_->EndApply(keys);
    return true;
}

std::string ActivityUploader::Inspect() const {
    JsonWriter writer;
    writer.BeginObject();
    writer.Key("entries");
    // The entry count covers all accounts, while the unsent count below covers only the current
    // one. Both are zero while there is no journal yet.
    writer.Int(static_cast<std::int64_t>(journal_ ? journal_->Data().entries.size() : 0));
    writer.Key("unsent");
    writer.Int(static_cast<std::int64_t>(journal_ ? journal_->Unsent(Account()).size() : 0));
    writer.Key("sends");
    writer.Int(sends_);
    writer.Key("failedSends");
    writer.Int(failedSends_);
    writer.Key("pauseSeconds");
    writer.Double(pause_);
    writer.EndObject();
    return writer.Take();
}

}  // namespace paso::game
