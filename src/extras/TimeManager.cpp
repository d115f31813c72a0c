/*
 * Fetches the server's time and keeps it for other code to read. Awake claims the shared slot, and
 * Start lets only the claiming instance run GetTime, which tries until a reply holds a time and
 * then stores date and time as two strings. Both stay empty until that first success.
 */
#include "extras/TimeManager.h"

#include <algorithm>

#include "platform/Engine.h"
#include "platform/GameObject.h"
#include "platform/JsonWriter.h"
#include "platform/Log.h"
#include "platform/Wait.h"
#include "platform/http/HttpClient.h"
#include "profile/BackendAddress.h"

namespace paso::game {

namespace {

paso::Ref<TimeManager>& Shared() {
    static paso::Ref<TimeManager> instance;
    return instance;
}

}  // namespace

TimeManager* TimeManager::sharedInstance() { return Shared().Get(); }

void TimeManager::Awake() {
    if (Shared() && Shared().Get() != this) {
        engine().Destroy(gameObject());
        return;
    }
    Shared() = *this;
    engine().DontDestroyOnLoad(gameObject());
}

void TimeManager::OnDestroy() {
    // A duplicate being destroyed must leave the slot to its holder.
    if (Shared().Get() == this) Shared().Reset();
}

void TimeManager::Start() {
    // Turns away a duplicate that still gets its Start after Awake asked for its destruction.
    if (Shared().Get() != this) return;
    paso::Log::Info("==> TimeManager script is Ready.");
    StartRoutine(GetTime());
}

paso::Routine TimeManager::GetTime() {
    const paso::Ref<TimeManager> self(this);
    float pause = kFirstRetrySeconds;
    while (true) {
        // Looked up on each try, so an address that turns up later is used.
        const auto* backend = engine().FindObjectOfType<BackendAddress>(true);
        paso::HttpRequest request{
            paso::HttpMethod::Get, backend ? backend->Address("users/time") : "users/time", {}, "", ""};
        const paso::HttpReply reply = co_await paso::HttpClient::Send(engine(), std::move(request));
        // The object may be gone after a wait, so this comes before any member is touched.
        if (!self) co_return;
        ++attempts_;
        paso::Log::Info("Got the info from internet!");
        const auto data = reply.Succeeded() ? WorldTimerData::CreateFromJSON(reply.body) : std::nullopt;
        if (!data) {
            paso::Log::Error("NO INTERNET");
            // Real time: a paused level stops game time, and the fetch must still come back.
            co_await paso::WaitSecondsRealtime{pause};
            if (!self) co_return;
            // The pauses run 1, 2, 4, 8, 16, 32 and then 60 seconds.
            pause = std::min(pause * 2.0f, kLongestRetrySeconds);
            continue;
        }
        _timeData = *data;
        // CreateFromJSON lets only a text with a slash through: "2026-12-24/08:30:00" splits into
        // "2026-12-24" and "08:30:00".
        const auto slash = data->TimeMx.find('/');
        _currentDate = data->TimeMx.substr(0, slash);
        _currentTime = data->TimeMx.substr(slash + 1);
        paso::Log::Info("The date is : " + _currentDate);
        paso::Log::Info("The time is : " + _currentTime);
        co_return;
    }
}

std::string TimeManager::Inspect() const {
    paso::JsonWriter w;
    w.BeginObject();
    w.Key("currentDate");
    w.String(_currentDate);
    w.Key("currentTime");
    w.String(_currentTime);
    w.Key("attempts");
    w.Int(attempts_);
    w.EndObject();
    return w.Take();
}

}  // namespace paso::game
