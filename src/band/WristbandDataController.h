#pragma once

#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

#include "band/LockedInstance.h"
#include "platform/Component.h"
#include "platform/Ref.h"
#include "platform/android/JavaProxy.h"
#include "profile/WristData.h"

namespace paso {
class JavaObject;
}  // namespace paso

namespace paso::game {

class AccountSessionHandler;
class ActivityUploader;
class EnvManager;
class PlayerDataController;

// Reads one pass of activity from the linked band (last night's sleep, today's and yesterday's
// totals), writes what the band added since it was last seen into the activity journal (see
// docs/activity.md), has the journal sent, and applies the days to the profile once (counters and
// progress). It runs its pass once, from when it first becomes active; its stage text reads "Done"
// when the backend has stored every entry, "Offline" when it could not be reached (the day is then
// converted locally and sent later) and "Failed" when the journal could not be written.
//
// The plug-in's read callbacks run on the plug-in's thread: they reach the controller through
// WristbandDataControllerInstance, which holds the class's lock, and only record results and ask for
// the next read. The stage text and the three day records are guarded by that lock; the backend
// requests start from the frame step.
class WristbandDataController : public paso::Component {
public:
    class ReadDataResponseCallback : public paso::JavaProxy {
    public:
        ReadDataResponseCallback();
        void OnCompleteSleepRead(const std::string& stage);
        void OnCompleteOriginRead(const std::string& stage, int dayIndex);
        bool Invoke(std::string_view method, const std::vector<paso::JavaArgument>& args) override;
    };

    static constexpr const char* kDayDataControllerClass = "com.zalmor.pv.fitlinkbridge.DayDataController";
    static constexpr const char* kReadDataResponseCallbackInterface =
        "com.zalmor.pv.fitlinkbridge.ReadDataResponseCallback";

    WristbandDataController();
    ~WristbandDataController() override;

    // The live controller, with the hand-over lock held while the result lives.
    static LockedInstance<WristbandDataController> WristbandDataControllerInstance();

    std::string GetStatus() const;
    void SetNextReadStage(const std::string& currentStage);
    void ReadSleepData();
    void ReadOriginData();
    void ReadYesterdayOrigin();
    void GetSleepData();
    void GetOriginData();
    void GetYesterdayOriginData();
    // Both show in `updateData` what the pass adds to today (the journal holds the uploads) and move
    // to the upload: the first after the day list, the second without it.
    // "Yeterday": spelled so on purpose (docs/architecture.md, glossary).
    void AddYeterdayRemainingData();
    void AdaptWristbandData();
    void StorePlayerData();

    std::string Inspect() const override;

    WristData wristData;
    WristData yesterdayData;
    WristData lastWristbandData;
    std::vector<WristData> allWristData;
    std::string updateData;
    std::string status = "Start";
    std::shared_ptr<paso::JavaObject> dayDataController;
    std::shared_ptr<paso::JavaObject> currentActivity;
    paso::Ref<PlayerDataController> playerDataController;
    paso::Ref<AccountSessionHandler> accountSessionHandler;
    paso::Ref<EnvManager> envManager;
    paso::Ref<ActivityUploader> activityUploader;

protected:
    void Start() override;
    void Update() override;
    void OnDestroy() override;

private:
    paso::Routine TodayCheck();
    paso::Routine DayListRead();
    paso::Routine Upload();
    // Turns the band's totals into journal entries before anything is sent; false when they could not
    // be written down.
    bool RecordPass();
    // The backend is out of reach: the day is converted locally, the entries stay for a later send.
    void EndOffline();
    void EndPass();
    std::string Address(std::string_view path) const;
    std::string AuthToken() const;
    void SetStatus(std::string stage);
    void ReadDay(int day);

    bool nightRead_ = false;
    bool passOpen_ = false;
    std::string account_;
    std::string today_;

    static std::recursive_mutex handOverMutex_;
    static WristbandDataController* instance_;
};

}  // namespace paso::game
