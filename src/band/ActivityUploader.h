#pragma once

#include <cstdint>
#include <deque>
#include <map>
#include <memory>
#include <string>

#include "band/ActivityJournal.h"
#include "platform/Component.h"
#include "platform/Ref.h"

namespace paso::game {

class AccountSessionHandler;
class EnvManager;
class PlayerDataController;

// Sends the activity journal's uploads to the backend, each with its upload key, and applies every
// day the profile has not taken yet exactly once (medal counters, then the progress conversion).
// It lives with the app-wide objects: it sends what is left at start, for every pass that asks, and
// on its own while the game runs, pausing 30 s after a failure and doubling the pause up to 10
// minutes while the backend stays unreachable.
//
// A pass asks for a send (RequestSend) and reads the outcome of its ticket; sends run one at a time,
// so two passes at once never send one entry twice from this game. While a pass runs, the uploader
// applies nothing on its own: the pass applies what it shows.
class ActivityUploader : public paso::Component {
public:
    enum class SendState {
        Waiting,  // queued or under way
        Stored,   // every unsent entry of the account reached the backend
        Offline,  // the backend could not be reached or refused for now; the entries stay
    };
    // What should be applied: only what the backend has stored, or everything (a pass that ends
    // offline converts its day locally, and the later acknowledgement does not apply it again).
    enum class Which { Stored, All };

    static constexpr float kFirstPauseSeconds = 30.0f;
    static constexpr float kLongestPauseSeconds = 600.0f;

    ActivityJournal& Journal() { return *journal_; }
    // The account the entries are kept under: the profile's e-mail.
    std::string Account() const;

    std::uint64_t RequestSend(std::string account);
    SendState State(std::uint64_t ticket) const;
    void BeginPass() { ++passes_; }
    void EndPass() { --passes_; }
    // Medal counters and conversion for the account's entries not yet applied; the day handed to the
    // profile's next progress display. False when there was nothing to apply.
    bool Apply(const std::string& account, Which which);

    std::string Inspect() const override;

    paso::Ref<PlayerDataController> playerDataController;
    paso::Ref<AccountSessionHandler> accountSessionHandler;
    paso::Ref<EnvManager> envManager;

protected:
    void Awake() override;
    void Start() override;

private:
    paso::Routine Sender();
    // Sends the account's unsent entries, oldest first; true when all reached the backend.
    paso::Routine SendUnsent(std::string account, std::shared_ptr<bool> stored);
    ProfileMark Mark() const;

    std::unique_ptr<ActivityJournal> journal_;
    std::deque<std::pair<std::uint64_t, std::string>> requests_;
    std::map<std::uint64_t, SendState> tickets_;
    std::uint64_t nextTicket_ = 1;
    int passes_ = 0;
    float pause_ = kFirstPauseSeconds;
    double nextRetryAt_ = 0.0;
    int sends_ = 0;
    int failedSends_ = 0;
};

}  // namespace paso::game
