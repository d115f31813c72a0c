/*
 * Takes a reading from the band, journals it and brings it to the backend, driven by the string in
 * status. Start asks for the sleep read; the plug-in's callbacks then fetch the night, today and
 * yesterday and leave status at "origin". Update picks that up, records the pass and starts
 * TodayCheck, which leads to Upload either directly or through DayListRead. The readings and
 * status are shared with the plug-in's thread under the static hand-over lock. A pass opened on
 * the uploader in Start is closed again by EndPass.
 */
#include "band/WristbandDataController.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <map>
#include <utility>

#include "account/AccountSessionHandler.h"
#include "account/EnvManager.h"
#include "band/ActivityUploader.h"
#include "platform/CalendarClock.h"
#include "platform/Engine.h"
#include "platform/Json.h"
#include "platform/JsonDocument.h"
#include "platform/JsonWriter.h"
#include "platform/Log.h"
#include "platform/Wait.h"
#include "platform/android/AndroidBridge.h"
#include "platform/android/JavaObject.h"
#include "platform/http/HttpClient.h"
#include "profile/PlayerDataController.h"

namespace paso::game {

namespace {

// The plug-in's constant second read argument.
constexpr int kReadMode = 3;

// The backend's day list; its "pagination" object is not needed.
struct DayListReply {
    std::vector<WristData> data;
    PASO_JSON_FIELDS(data)
};

// The band's civil date and time, held without a time zone.
paso::DateTime CivilTime(const paso::JavaObject& record, const char* prefix) {
    using namespace std::chrono;
    // The prefix picks one of the two times in a sleep record: "bed" with "Hour" reads "bedHour".
    // A missing field counts as 0.
    const auto field = [&](const char* name) {
        return record.GetInt(std::string(prefix) + name).value_or(0);
    };
    const sys_days date{year{field("Year")} / month{static_cast<unsigned>(field("Month"))} /
                        day{static_cast<unsigned>(field("Day"))}};
    return paso::DateTime{date + hours{field("Hour")} + minutes{field("Minute")} + seconds{field("Second")}};
}

// The band's values as counted: NaN or negative values count as 0, and a record the band has not
// filled (steps still ten million) is no reading at all.
double Counted(double value) { return std::isfinite(value) && value > 0.0 ? value : 0.0; }

std::optional<ActivityTotals> Counted(const WristData& day) {
    if (day.steps >= WristData{}.steps) return std::nullopt;
    // Steps of -5 with a NaN distance become 0 and 0, which still is a reading, unlike the empty
    // result above.
    return ActivityTotals{std::max(day.steps, 0), Counted(day.distance), Counted(day.calories)};
}

}  // namespace

// The lock is static because a callback has to take it before it can know whether a controller
// still exists. It is recursive because the callbacks hold it while calling methods that lock it
// again.
std::recursive_mutex WristbandDataController::handOverMutex_;
WristbandDataController* WristbandDataController::instance_ = nullptr;

WristbandDataController::ReadDataResponseCallback::ReadDataResponseCallback()
    : JavaProxy(kReadDataResponseCallbackInterface) {}

void WristbandDataController::ReadDataResponseCallback::OnCompleteSleepRead(const std::string& stage) {
    // The view holds the lock until the callback returns, so the controller cannot finish
    // OnDestroy on another thread halfway through.
    auto live = WristbandDataControllerInstance();
    if (!live) return;
    Log::Info(stage);
    // The night is fetched before the stage moves on, since the next stage starts another read.
    live->GetSleepData();
    live->SetNextReadStage(stage);
}

void WristbandDataController::ReadDataResponseCallback::OnCompleteOriginRead(const std::string& stage,
                                                                             int dayIndex) {
    auto live = WristbandDataControllerInstance();
    if (!live) return;
    Log::Info("DayI: " + std::to_string(dayIndex));
    if (dayIndex != 0) {
        live->GetYesterdayOriginData();
        live->SetNextReadStage(stage);
    } else {
        live->GetOriginData();
        // Today's completion starts yesterday's read and leaves status at "sleep". It becomes
        // "origin" after the second read, so Update does not act on half a reading.
        live->ReadYesterdayOrigin();
    }
}

// A call is accepted when name, argument count and argument types fit; anything else returns false
// and changes nothing.
bool WristbandDataController::ReadDataResponseCallback::Invoke(std::string_view method,
                                                               const std::vector<paso::JavaArgument>& args) {
    if (method == "OnCompleteSleepRead" && args.size() == 1) {
        if (const auto* stage = std::get_if<std::string>(&args[0])) {
            OnCompleteSleepRead(*stage);
            return true;
        }
    } else if (method == "OnCompleteOriginRead" && args.size() == 2) {
        const auto* stage = std::get_if<std::string>(&args[0]);
        const auto* dayIndex = std::get_if<int>(&args[1]);
        if (stage && dayIndex) {
            OnCompleteOriginRead(*stage, *dayIndex);
            return true;
        }
    }
    return false;
}

WristbandDataController::WristbandDataController() = default;

WristbandDataController::~WristbandDataController() {
    std::lock_guard lock(handOverMutex_);
    // A newer controller may already have taken the slot, so the pointer is cleared just when it
    // still names this one.
    if (instance_ == this) instance_ = nullptr;
}

// The pointer is passed by reference, so LockedInstance reads it after it has the lock and not
// before.
LockedInstance<WristbandDataController> WristbandDataController::WristbandDataControllerInstance() {
    return LockedInstance<WristbandDataController>(handOverMutex_, instance_);
}

void WristbandDataController::OnDestroy() {
    EndPass();
    // Waits for a callback that is under way. Later callbacks find no live instance and return at
    // once.
    std::lock_guard lock(handOverMutex_);
    if (instance_ == this) instance_ = nullptr;
}

void WristbandDataController::EndPass() {
    // Several endings can reach this point, OnDestroy among them; the flag lets the uploader see a
    // single EndPass for its BeginPass.
    if (!passOpen_) return;
    passOpen_ = false;
    if (activityUploader) activityUploader->EndPass();
}

void WristbandDataController::Start() {
    playerDataController = engine().FindObjectOfType<PlayerDataController>();
    accountSessionHandler = engine().FindObjectOfType<AccountSessionHandler>();
    envManager = engine().FindObjectOfType<EnvManager>();
    activityUploader = engine().FindObjectOfType<ActivityUploader>();
    if (activityUploader) {
        activityUploader->BeginPass();
        passOpen_ = true;
    }
    paso::AndroidBridge* bridge = engine().GetSystem<paso::AndroidBridge>();
    std::lock_guard lock(handOverMutex_);
    allWristData.clear();
    // The instance is published before the first read is requested, so its completion finds a
    // controller to report to.
    instance_ = this;
    if (!bridge) {
        Log::Error("WristbandDataController: no Android bridge");
        return;
    }
    currentActivity = bridge->CurrentActivity();
    dayDataController = bridge->NewObject(kDayDataControllerClass);
    if (!dayDataController) return;
    // The activity has to be handed over before any read; the simulated controller refuses reads
    // until then.
    dayDataController->Call("SetManagerInstance", {currentActivity});
    SetNextReadStage("start");
}

std::string WristbandDataController::GetStatus() const {
    std::lock_guard lock(handOverMutex_);
    return status;
}

void WristbandDataController::SetStatus(std::string stage) {
    std::lock_guard lock(handOverMutex_);
    status = std::move(stage);
}

// Each completed stage starts the next step: "start" reads sleep, "sleep" reads today. A stage
// with no branch here is just stored in status.
void WristbandDataController::SetNextReadStage(const std::string& currentStage) {
    std::lock_guard lock(handOverMutex_);
    status = currentStage;
    if (currentStage == "start") {
        ReadSleepData();
    } else if (currentStage == "sleep") {
        ReadOriginData();
    } else if (currentStage == "origin") {
        StorePlayerData();
    }
}

void WristbandDataController::ReadSleepData() {
    std::lock_guard lock(handOverMutex_);
    if (!dayDataController) return;
    dayDataController->Call(
        "ReadSleepSingleDay",
        {1, kReadMode, std::shared_ptr<paso::JavaProxy>(std::make_shared<ReadDataResponseCallback>())});
}

void WristbandDataController::ReadOriginData() { ReadDay(0); }

void WristbandDataController::ReadYesterdayOrigin() { ReadDay(1); }

// Each read gets a fresh callback object, which holds no controller and looks up the live one when
// it is invoked.
void WristbandDataController::ReadDay(int day) {
    std::lock_guard lock(handOverMutex_);
    if (!dayDataController) return;
    dayDataController->Call(
        "ReadOriginDataSingleDay",
        {day, kReadMode, std::shared_ptr<paso::JavaProxy>(std::make_shared<ReadDataResponseCallback>())});
}

void WristbandDataController::GetSleepData() {
    std::lock_guard lock(handOverMutex_);
    if (!dayDataController) return;
    const std::shared_ptr<paso::JavaObject> record = dayDataController->Call("GetSleepData", {});
    // A bed year of 0 means there is no night to take. Returning here keeps nightRead_ unset, so
    // RecordPass leaves the night out of the reading.
    if (!record || record->GetInt("bedYear").value_or(0) == 0) return;
    SleepData& sleep = wristData.sleepData;
    sleep.bedTime = CivilTime(*record, "bed");
    sleep.wakeUpTime = CivilTime(*record, "wake");
    sleep.sleepDuration = record->GetDouble("sleepDuration").value_or(0.0);
    sleep.deepSleep = record->GetDouble("deepSleep").value_or(0.0);
    sleep.lightSleep = record->GetDouble("lightSleep").value_or(0.0);
    sleep.interruptions = record->GetInt("interruptions").value_or(0);
    sleep.sleepRating = record->GetDouble("sleepRating").value_or(0.0);
    // The four figures are cleaned in place through pointers, so NaN, infinite and negative values
    // are stored as 0.
    for (double* value : {&sleep.sleepDuration, &sleep.deepSleep, &sleep.lightSleep, &sleep.sleepRating})
        *value = Counted(*value);
    sleep.interruptions = std::max(sleep.interruptions, 0);
    nightRead_ = true;
}

void WristbandDataController::GetOriginData() {
    std::lock_guard lock(handOverMutex_);
    if (!dayDataController) return;
    const std::shared_ptr<paso::JavaObject> record = dayDataController->Call("GetTodayOriginData", {});
    // No record leaves the totals untouched, whereas a record without a "steps" field stores 0
    // steps.
    if (!record) return;
    wristData.steps = record->GetInt("steps").value_or(0);
    wristData.distance = record->GetDouble("distance").value_or(0.0);
    wristData.calories = record->GetDouble("calories").value_or(0.0);
}

void WristbandDataController::GetYesterdayOriginData() {
    std::lock_guard lock(handOverMutex_);
    if (!dayDataController) return;
    const std::shared_ptr<paso::JavaObject> record = dayDataController->Call("GetYesterdayOriginData", {});
    if (!record) return;
    yesterdayData.steps = record->GetInt("steps").value_or(0);
    yesterdayData.distance = record->GetDouble("distance").value_or(0.0);
    yesterdayData.calories = record->GetDouble("calories").value_or(0.0);
}

void WristbandDataController::AddYeterdayRemainingData() {
    std::lock_guard lock(handOverMutex_);
    // By this time wristData holds what RecordPass left there, the pass's addition, and no longer
    // the band's running totals.
    updateData = paso::Json::Write(wristData);
    status = "UpdateTrue";
}

void WristbandDataController::AdaptWristbandData() {
    std::lock_guard lock(handOverMutex_);
    updateData = paso::Json::Write(wristData);
    // Differs from "UpdateTrue" in telling that the day list was not read; Update starts the same
    // upload for both.
    status = "UpdateFalse";
}

// Turns the band's readings into journal entries, then narrows wristData to what those entries add
// to today. Returns false, with wristData unchanged, when there is no uploader or the journal
// cannot be written.
bool WristbandDataController::RecordPass() {
    if (!activityUploader) {
        Log::Error("WristbandDataController: no activity journal; nothing is uploaded");
        return false;
    }
    BandReading reading;
    {
        // The lock covers the copying alone; the journal is written after this scope, without
        // holding up a plug-in callback.
        std::lock_guard lock(handOverMutex_);
        reading.account = activityUploader->Account();
        reading.band = playerDataController ? playerDataController->GetUserWristBandMac() : std::string();
        reading.today = paso::CalendarClock::Today();
        // Derived from the date just read and not from a second look at the clock, so the two days
        // stay adjacent even at midnight.
        reading.yesterday = paso::CalendarClock::DayBefore(reading.today);
        reading.todayTotals = Counted(wristData);
        reading.yesterdayTotals = Counted(yesterdayData);
        if (nightRead_) reading.night = wristData.sleepData;
    }
    ActivityJournal& journal = activityUploader->Journal();
    // Remembering the count singles out the entries this pass appends: with 4 before and 6 after,
    // the loop below looks at indexes 4 and 5.
    const std::size_t before = journal.Data().entries.size();
    if (!journal.RecordPass(reading)) {
        Log::Error("WristbandDataController: the activity journal could not be written; nothing is uploaded");
        return false;
    }
    // Kept for the routines that follow, so a reply that arrives after midnight or an account
    // change still belongs to the pass that was recorded.
    account_ = reading.account;
    today_ = reading.today;
    // What this pass adds to today, as the upload shows it.
    std::lock_guard lock(handOverMutex_);
    WristData added;
    // A fresh WristData starts at the ten million that marks an unfilled record, so a pass that
    // adds nothing for today must be set to 0.
    added.steps = 0;
    for (std::size_t i = before; i < journal.Data().entries.size(); ++i) {
        const JournalEntry& e = journal.Data().entries[i];
        if (e.day != reading.today) continue;
        added.steps = e.totals.steps;
        added.distance = e.totals.distance;
        added.calories = e.totals.calories;
        if (e.night) added.sleepData = e.sleepData;
    }
    // The bed and wake times come from the band even when no night entry was added. They must be
    // copied before wristData is overwritten below.
    added.sleepData.bedTime = wristData.sleepData.bedTime;
    added.sleepData.wakeUpTime = wristData.sleepData.wakeUpTime;
    wristData = added;
    return true;
}

// The common ending for failed requests and uploads that were not stored. The account's entries
// are applied even so, with Which::All, and the pass is closed last.
void WristbandDataController::EndOffline() {
    if (activityUploader) activityUploader->Apply(account_, ActivityUploader::Which::All);
    SetStatus("Offline");
    EndPass();
}

// Nothing more happens on the plug-in's thread here; the "origin" status set just before is what
// Update acts on.
void WristbandDataController::StorePlayerData() { Log::Info("STORE DATA"); }

// Claims at most one piece of work per frame under the lock and carries it out after the lock is
// released.
void WristbandDataController::Update() {
    enum class Work { None, TodayCheck, DayList, UploadFirst, UploadLater };
    Work work = Work::None;
    {
        std::lock_guard lock(handOverMutex_);
        if (status == "origin") {
            // Moving to an in-progress status in the same locked step keeps the next frame from
            // starting the work again.
            status = "ReadingWristbandData";
            work = Work::TodayCheck;
        } else if (status == "ReadWristbandComplete") {
            status = "ReadingAllData";
            work = Work::DayList;
        } else if (status == "UpdateTrue") {
            status = "SendingData";
            work = Work::UploadFirst;
        } else if (status == "UpdateFalse") {
            status = "SendingData";
            work = Work::UploadLater;
        }
    }
    // The routines take the lock themselves, and never across a wait.
    switch (work) {
        case Work::None:
            break;
        case Work::TodayCheck:
            // The reading is journaled before any request goes out, so a network failure does not
            // lose it.
            if (RecordPass()) {
                StartRoutine(TodayCheck());
            } else {
                SetStatus("Failed");
                EndPass();
            }
            break;
        case Work::DayList:
            StartRoutine(DayListRead());
            break;
        case Work::UploadFirst:
        case Work::UploadLater:
            StartRoutine(Upload());
            break;
    }
}

std::string WristbandDataController::Address(std::string_view path) const {
    // Without an EnvManager the path is returned as it is, without a host.
    return envManager ? envManager->Address(path) : std::string(path);
}

std::string WristbandDataController::AuthToken() const {
    if (!accountSessionHandler) return {};
    std::map<std::string, std::string> tokens = accountSessionHandler->GetToken();
    // The lookup works on a local map, so a missing "auth" entry yields an empty token and leaves
    // the session's own tokens alone.
    return tokens["auth"];
}

// Asks the backend for today's record and decides whether the day list is needed before the
// upload.
paso::Routine WristbandDataController::TodayCheck() {
    paso::HttpClient* http = engine().GetSystem<paso::HttpClient>();
    if (!http) {
        Log::Error("WristbandDataController: no web client");
        co_return;
    }
    paso::HttpRequest request;
    request.url = Address("wristband/today");
    request.Header("auth", AuthToken());
    const paso::HttpReply reply = co_await http->Send(std::move(request));
    if (!reply.Succeeded()) {
        Log::Error(reply.error + " " + reply.BodyExcerpt());
        EndOffline();
        co_return;
    }
    // A reply without "steps" would leave the record's ten million in place and wipe out the
    // day's upload; such a reply is a failed request.
    const std::optional<paso::JsonDocument> document = paso::JsonDocument::Parse(reply.body);
    if (!document || !document->Root().IsObject() || !document->Root().Find("steps")) {
        Log::Error("wristband/today reply without steps: " + reply.BodyExcerpt());
        EndOffline();
        co_return;
    }
    // The first pass of a day reads the day list as well; the first of the day is the local record's
    // word (the night not paid yet), not the backend's step count.
    bool first = false;
    {
        std::lock_guard lock(handOverMutex_);
        paso::Json::Read(reply.body, lastWristbandData);
        Log::Info(paso::Json::Write(lastWristbandData));
        const int accountStatus = playerDataController ? playerDataController->GetUserAccountStatus() : 0;
        // An account status of 2 skips the day list whatever the journal says; 3 or more reads it
        // while today's night is unpaid. The status set next hands over to DayListRead in a later
        // frame.
        first = accountStatus >= 3 && !activityUploader->Journal().NightPaid(account_, today_);
        if (first) status = "ReadWristbandComplete";
    }
    if (!first) AdaptWristbandData();
}

paso::Routine WristbandDataController::DayListRead() {
    // During this pause status stays at "ReadingAllData", for which Update has no work.
    co_await paso::WaitSeconds{3.0f};
    paso::HttpClient* http = engine().GetSystem<paso::HttpClient>();
    if (!http) {
        Log::Error("WristbandDataController: no web client");
        co_return;
    }
    paso::HttpRequest request;
    request.url = Address("wristband");
    request.Header("auth", AuthToken());
    const paso::HttpReply reply = co_await http->Send(std::move(request));
    if (!reply.Succeeded()) {
        Log::Error(reply.error + " " + reply.BodyExcerpt());
        EndOffline();
        co_return;
    }
    Log::Info("Form upload complete!");
    DayListReply list;
    const paso::JsonReadResult read = paso::Json::Read(reply.body, list);
    const std::optional<paso::JsonDocument> document = paso::JsonDocument::Parse(reply.body);
    // Tells an empty list from an absent one: "data": [] passes with zero days, while a reply
    // without "data" ends the pass offline.
    const bool hasDays = document && document->Root().IsObject() && document->Root().Find("data") &&
                         document->Root().Find("data")->IsArray();
    if (!read.ok || !read.warnings.empty() || !hasDays) {
        Log::Error("wristband day list unreadable: " + reply.BodyExcerpt());
        EndOffline();
        co_return;
    }
    {
        std::lock_guard lock(handOverMutex_);
        // Days are appended to what is there; Start empties the list.
        allWristData.insert(allWristData.end(), list.data.begin(), list.data.end());
    }
    AddYeterdayRemainingData();
}

// Asks the uploader to send the account's entries and waits for the outcome of that one ticket.
paso::Routine WristbandDataController::Upload() {
    const std::uint64_t ticket = activityUploader->RequestSend(account_);
    const paso::Ref<ActivityUploader> uploader = activityUploader;
    // Built before the co_await: g++ 12 frees a temporary awaitable's function twice.
    const paso::WaitUntil answered{[uploader, ticket] {
        // A vanished uploader also ends the wait, as its ticket could no longer be answered.
        return !uploader || uploader->State(ticket) != ActivityUploader::SendState::Waiting;
    }};
    co_await answered;
    // The wait ends on any outcome, so success is checked separately here; a missing uploader or
    // another state counts as offline.
    if (!activityUploader || activityUploader->State(ticket) != ActivityUploader::SendState::Stored) {
        EndOffline();
        co_return;
    }
    // Applies the entries the backend has stored, in contrast to EndOffline, which applies them
    // regardless.
    activityUploader->Apply(account_, ActivityUploader::Which::Stored);
    SetStatus("Done");
    EndPass();
}

// Gives a consistent view taken under the lock. updateData is itself JSON text and appears as an
// escaped string, while allWristData is reduced to its number of days, for example 3.
std::string WristbandDataController::Inspect() const {
    std::lock_guard lock(handOverMutex_);
    paso::JsonWriter writer;
    writer.BeginObject();
    writer.Key("status");
    writer.String(status);
    writer.Key("updateData");
    writer.String(updateData);
    writer.Key("allWristData");
    writer.Int(static_cast<std::int64_t>(allWristData.size()));
    writer.EndObject();
    return writer.Take();
}

}  // namespace paso::game
