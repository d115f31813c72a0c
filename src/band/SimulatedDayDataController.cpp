/*
 * Answers the plug-in's read calls after a configured delay and keeps the latest result of each
 * kind for the Get calls. A read queues a task on the simulator's thread that copies the
 * configured values into the shared Reads and then fires the callback; the game fetches them with
 * the matching Get call. SetManagerInstance must come before these, otherwise they log an error
 * and return null. One mutex guards the flag and the three results, and it is released before a
 * callback is delivered.
 */
#include "band/SimulatedDayDataController.h"

#include <chrono>

#include "band/BandSimulator.h"
#include "platform/Log.h"
#include "platform/android/JavaArguments.h"
#include "platform/android/JavaProxy.h"
#include "platform/android/JavaRecord.h"

namespace paso::game {

namespace {

// The plug-in's second read argument; what the band does with it is its own business.
constexpr int kReadMode = 3;

}  // namespace

SimulatedDayDataController::SimulatedDayDataController(BandSimulator& simulator)
    : simulator_(simulator),
      className_(BandSimulator::kDayDataController),
      reads_(std::make_shared<Reads>()) {}

std::shared_ptr<JavaObject> SimulatedDayDataController::Call(std::string_view method,
                                                             const std::vector<JavaArgument>& args) {
    const std::string where = className_ + "." + std::string(method);
    const JavaArguments in(where, args);
    if (method == "SetManagerInstance") {
        if (in.Count(1) && in.Activity(0)) {
            // The flag sits behind the mutex because Call runs on the main thread as well as
            // inside callbacks on the simulator's thread.
            std::lock_guard lock(reads_->mutex);
            reads_->managerSet = true;
        }
        return nullptr;
    }
    {
        // This scope ends before the method is carried out. SleepRecord and DayRecord take the
        // same mutex, which is not recursive, so holding it any further would deadlock the Get
        // calls.
        std::lock_guard lock(reads_->mutex);
        if (!reads_->managerSet) {
            Log::Error("java.lang.NullPointerException: " + where + " before SetManagerInstance");
            return nullptr;
        }
    }
    if (method == "ReadSleepSingleDay") {
        if (!in.Count(3)) return nullptr;
        const int* day = in.Int(0);
        const int* mode = in.Int(1);
        const auto* callback = in.Proxy(2, simulator_.Bridge(), BandSimulator::kReadDataResponseCallback);
        // An argument of the wrong type ends the call here, so no read is counted and no callback
        // will come.
        if (!day || !mode || !callback) return nullptr;
        if (*day != 1 || *mode != kReadMode) {
            Log::Error("java.lang.IllegalArgumentException: " + where + " reads last night only (1, 3)");
            return nullptr;
        }
        ReadSleep(*callback);
    } else if (method == "ReadOriginDataSingleDay") {
        if (!in.Count(3)) return nullptr;
        const int* day = in.Int(0);
        const int* mode = in.Int(1);
        const auto* callback = in.Proxy(2, simulator_.Bridge(), BandSimulator::kReadDataResponseCallback);
        if (!day || !mode || !callback) return nullptr;
        // Day 0 is today and day 1 is yesterday; the sleep read above accepts day 1 alone.
        if ((*day != 0 && *day != 1) || *mode != kReadMode) {
            Log::Error("java.lang.IllegalArgumentException: " + where + " reads day 0 or 1 with mode 3");
            return nullptr;
        }
        ReadDay(*day, *callback);
    } else if (method == "GetSleepData") {
        if (in.Count(0)) return SleepRecord();
    } else if (method == "GetTodayOriginData") {
        if (in.Count(0)) return DayRecord(true);
    } else if (method == "GetYesterdayOriginData") {
        if (in.Count(0)) return DayRecord(false);
    } else {
        Log::Error("java.lang.NoSuchMethodError: " + where);
    }
    return nullptr;
}

std::optional<int> SimulatedDayDataController::GetInt(std::string_view field) const {
    Log::Error("java.lang.NoSuchFieldError: int " + className_ + "." + std::string(field));
    return std::nullopt;
}

std::optional<double> SimulatedDayDataController::GetDouble(std::string_view field) const {
    Log::Error("java.lang.NoSuchFieldError: double " + className_ + "." + std::string(field));
    return std::nullopt;
}

void SimulatedDayDataController::ReadSleep(const std::shared_ptr<JavaProxy>& callback) {
    simulator_.CountRead();
    BandSimulator* simulator = &simulator_;
    // The task keeps its own share of the results, so it can still store them when the controller
    // has been released in the meantime.
    std::shared_ptr<Reads> reads = reads_;
    simulator_.Thread().After(
        std::chrono::milliseconds(simulator_.Config().delays.readMs), [simulator, reads, callback] {
            {
                // The lock is dropped before Deliver, because the callback may call GetSleepData
                // on this same thread, and that locks the mutex again.
                std::lock_guard lock(reads->mutex);
                // The configuration is read when the delay is over, so a change made while the
                // read is pending shows up in its result.
                reads->sleep = simulator->Config().sleep;
            }
            BandSimulator::Deliver(callback, "OnCompleteSleepRead", {std::string("sleep")});
        });
}

void SimulatedDayDataController::ReadDay(int day, const std::shared_ptr<JavaProxy>& callback) {
    simulator_.CountRead();
    BandSimulator* simulator = &simulator_;
    std::shared_ptr<Reads> reads = reads_;
    simulator_.Thread().After(
        std::chrono::milliseconds(simulator_.Config().delays.readMs), [simulator, reads, callback, day] {
            {
                const BandSimulatorConfig config = simulator->Config();
                // As in ReadSleep, the lock covers just the store and is gone when the callback
                // asks for the day's record.
                std::lock_guard lock(reads->mutex);
                (day == 0 ? reads->today : reads->yesterday) = day == 0 ? config.today : config.yesterday;
            }
            // The day goes back with the callback, which is how the receiver tells today's read
            // from yesterday's.
            BandSimulator::Deliver(callback, "OnCompleteOriginRead", {std::string("origin"), day});
        });
}

std::shared_ptr<JavaObject> SimulatedDayDataController::SleepRecord() const {
    // The values are copied out in one locked step, so the record cannot mix two reads. Before a
    // first sleep read completes, it carries the defaults of BandSimulatorConfig::Sleep.
    BandSimulatorConfig::Sleep s;
    {
        std::lock_guard lock(reads_->mutex);
        s = reads_->sleep;
    }
    auto record = std::make_shared<JavaRecord>("com.zalmor.pv.fitlinkbridge.SleepRecord");
    record->SetInt("bedYear", s.bedYear)
        .SetInt("bedMonth", s.bedMonth)
        .SetInt("bedDay", s.bedDay)
        .SetInt("bedHour", s.bedHour)
        .SetInt("bedMinute", s.bedMinute)
        .SetInt("bedSecond", s.bedSecond)
        .SetInt("wakeYear", s.wakeYear)
        .SetInt("wakeMonth", s.wakeMonth)
        .SetInt("wakeDay", s.wakeDay)
        .SetInt("wakeHour", s.wakeHour)
        .SetInt("wakeMinute", s.wakeMinute)
        .SetInt("wakeSecond", s.wakeSecond)
        .SetInt("interruptions", s.interruptions)
        .SetDouble("sleepDuration", s.sleepDuration)
        .SetDouble("deepSleep", s.deepSleep)
        .SetDouble("lightSleep", s.lightSleep)
        .SetDouble("sleepRating", s.sleepRating);
    return record;
}

std::shared_ptr<JavaObject> SimulatedDayDataController::DayRecord(bool today) const {
    BandSimulatorConfig::Totals t;
    {
        std::lock_guard lock(reads_->mutex);
        // The caller gets a snapshot: a read that completes later replaces the stored totals but
        // leaves records already handed out as they are.
        t = today ? reads_->today : reads_->yesterday;
    }
    auto record = std::make_shared<JavaRecord>("com.zalmor.pv.fitlinkbridge.DayRecord");
    record->SetInt("steps", t.steps).SetDouble("distance", t.distance).SetDouble("calories", t.calories);
    return record;
}

}  // namespace paso::game
