#include "band/WristbandDataController.h"

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <map>
#include <utility>

#include "account/AccountSessionHandler.h"
#include "account/EnvManager.h"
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
    const auto field = [&](const char* name) {
        return record.GetInt(std::string(prefix) + name).value_or(0);
    };
    const sys_days date{year{field("Year")} / month{static_cast<unsigned>(field("Month"))} /
                        day{static_cast<unsigned>(field("Day"))}};
    return paso::DateTime{date + hours{field("Hour")} + minutes{field("Minute")} + seconds{field("Second")}};
}

// A difference of totals that never goes below 0: the band may report less than the backend holds
// (after a band reset, or a day counted on another phone), and an upload must not take progress back.
template <class T>
T NotBelowZero(T value) {
    return std::max(value, T{});
}

}  // namespace

std::recursive_mutex WristbandDataController::handOverMutex_;
WristbandDataController* WristbandDataController::instance_ = nullptr;

WristbandDataController::ReadDataResponseCallback::ReadDataResponseCallback()
    : JavaProxy(kReadDataResponseCallbackInterface) {}

void WristbandDataController::ReadDataResponseCallback::OnCompleteSleepRead(const std::string& stage) {
    auto live = WristbandDataControllerInstance();
    if (!live) return;
    Log::Info(stage);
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
        live->ReadYesterdayOrigin();
    }
}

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
    if (instance_ == this) instance_ = nullptr;
}

LockedInstance<WristbandDataController> WristbandDataController::WristbandDataControllerInstance() {
    return LockedInstance<WristbandDataController>(handOverMutex_, instance_);
}

void WristbandDataController::OnDestroy() {
    std::lock_guard lock(handOverMutex_);
    if (instance_ == this) instance_ = nullptr;
}

void WristbandDataController::Start() {
    playerDataController = engine().FindObjectOfType<PlayerDataController>();
    accountSessionHandler = engine().FindObjectOfType<AccountSessionHandler>();
    envManager = engine().FindObjectOfType<EnvManager>();
    paso::AndroidBridge* bridge = engine().GetSystem<paso::AndroidBridge>();
    std::lock_guard lock(handOverMutex_);
    allWristData.clear();
    instance_ = this;
    if (!bridge) {
        Log::Error("WristbandDataController: no Android bridge");
        return;
    }
    currentActivity = bridge->CurrentActivity();
    dayDataController = bridge->NewObject(kDayDataControllerClass);
    if (!dayDataController) return;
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
    if (!record || record->GetInt("bedYear").value_or(0) == 0) return;
    SleepData& sleep = wristData.sleepData;
    sleep.bedTime = CivilTime(*record, "bed");
    sleep.wakeUpTime = CivilTime(*record, "wake");
    sleep.sleepDuration = record->GetDouble("sleepDuration").value_or(0.0);
    sleep.deepSleep = record->GetDouble("deepSleep").value_or(0.0);
    sleep.lightSleep = record->GetDouble("lightSleep").value_or(0.0);
    sleep.interruptions = record->GetInt("interruptions").value_or(0);
    sleep.sleepRating = record->GetDouble("sleepRating").value_or(0.0);
}

void WristbandDataController::GetOriginData() {
    std::lock_guard lock(handOverMutex_);
    if (!dayDataController) return;
    const std::shared_ptr<paso::JavaObject> record = dayDataController->Call("GetTodayOriginData", {});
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
    if (allWristData.size() > 1) {
        const WristData& backendYesterday = allWristData[1];
        wristData.steps += NotBelowZero(yesterdayData.steps - backendYesterday.steps);
        wristData.distance += NotBelowZero(yesterdayData.distance - backendYesterday.distance);
        wristData.calories += NotBelowZero(yesterdayData.calories - backendYesterday.calories);
    }
    updateData = paso::Json::Write(wristData);
    status = "UpdateTrue";
}

void WristbandDataController::AdaptWristbandData() {
    std::lock_guard lock(handOverMutex_);
    wristData.steps = NotBelowZero(wristData.steps - lastWristbandData.steps);
    wristData.distance = NotBelowZero(wristData.distance - lastWristbandData.distance);
    wristData.calories = NotBelowZero(wristData.calories - lastWristbandData.calories);
    updateData = paso::Json::Write(wristData);
    status = "UpdateFalse";
}

void WristbandDataController::StorePlayerData() { Log::Info("STORE DATA"); }

void WristbandDataController::Update() {
    enum class Work { None, TodayCheck, DayList, UploadFirst, UploadLater };
    Work work = Work::None;
    {
        std::lock_guard lock(handOverMutex_);
        if (status == "origin") {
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
            StartRoutine(TodayCheck());
            break;
        case Work::DayList:
            StartRoutine(DayListRead());
            break;
        case Work::UploadFirst:
            StartRoutine(Upload(true));
            break;
        case Work::UploadLater:
            StartRoutine(Upload(false));
            break;
    }
}

std::string WristbandDataController::Address(std::string_view path) const {
    return envManager ? envManager->Address(path) : std::string(path);
}

std::string WristbandDataController::AuthToken() const {
    if (!accountSessionHandler) return {};
    std::map<std::string, std::string> tokens = accountSessionHandler->GetToken();
    return tokens["auth"];
}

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
        co_return;
    }
    // A reply without "steps" would leave the record's ten million in place and wipe out the
    // day's upload; such a reply is a failed request.
    const std::optional<paso::JsonDocument> document = paso::JsonDocument::Parse(reply.body);
    if (!document || !document->Root().IsObject() || !document->Root().Find("steps")) {
        Log::Error("wristband/today reply without steps: " + reply.BodyExcerpt());
        co_return;
    }
    bool adapt = false;
    {
        std::lock_guard lock(handOverMutex_);
        paso::Json::Read(reply.body, lastWristbandData);
        Log::Info(paso::Json::Write(lastWristbandData));
        const int accountStatus = playerDataController ? playerDataController->GetUserAccountStatus() : 0;
        adapt = lastWristbandData.steps != 0 || accountStatus < 3;
        if (!adapt) status = "ReadWristbandComplete";
    }
    if (adapt) AdaptWristbandData();
}

paso::Routine WristbandDataController::DayListRead() {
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
        co_return;
    }
    Log::Info("Form upload complete!");
    DayListReply list;
    if (!paso::Json::Read(reply.body, list).ok)
        Log::Error("wristband day list unreadable: " + reply.BodyExcerpt());
    {
        std::lock_guard lock(handOverMutex_);
        allWristData.insert(allWristData.end(), list.data.begin(), list.data.end());
    }
    AddYeterdayRemainingData();
}

paso::Routine WristbandDataController::Upload(bool isFirstTime) {
    WristData day;
    std::string body;
    {
        std::lock_guard lock(handOverMutex_);
        day = wristData;
        body = updateData;
    }
    if (playerDataController) {
        playerDataController->UpdateMedalConditionSleepRaiting(day.sleepData.sleepRating);
        playerDataController->UpdateMedalConditionSteps(static_cast<std::int64_t>(day.steps));
        playerDataController->SavePlayerData();
    }
    paso::HttpClient* http = engine().GetSystem<paso::HttpClient>();
    if (!http) {
        Log::Error("WristbandDataController: no web client");
        co_return;
    }
    paso::HttpRequest request;
    request.method = paso::HttpMethod::Post;
    request.url = Address("wristband");
    request.Header("auth", AuthToken());
    request.body = std::move(body);
    request.contentType = "application/json";
    paso::HttpPendingReply pending = http->Send(std::move(request));
    Log::Info("Sending data");
    const paso::HttpReply reply = co_await pending;
    Log::Info("GetResponse");
    if (!reply.Succeeded()) {
        Log::Error("Error: " + reply.error);
        co_return;
    }
    Log::Info("Form upload complete!");
    SetStatus("Done");
    if (playerDataController) playerDataController->GetWristData(day, isFirstTime);
}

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
