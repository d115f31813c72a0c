// Activity is never lost or counted twice: passes of the activity reader against the real backend
// through a loopback proxy that breaks connections, with the band simulator walking a known amount,
// the phone's and the backend's clocks moved by the test, and the game "killed" (its engine dropped
// without saving, then started again on the same files). Each case checks at the end the backend's
// day records, the medal counter and the experience against what the band walked.
#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <limits>
#include <map>
#include <memory>
#include <nlohmann/json.hpp>
#include <optional>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "BandBackend.h"
#include "BandScene.h"
#include "BandTestApiBase.h"
#include "FaultProxy.h"
#include "band/WristbandDataController.h"
#include "platform/CalendarClock.h"
#include "platform/Files.h"

using namespace paso::game;

namespace {

constexpr const char* kBand = "C4:7C:8D:6A:3E:21";
constexpr double kKmPerStep = 0.0007;
constexpr double kCaloriesPerStep = 0.04;
// Day 0 of every case: a Monday in the backend's window, midnight UTC (both clocks run in UTC).
const std::chrono::sys_seconds kDayZero = std::chrono::sys_days{std::chrono::year{2030} / 3 / 11};

// Where a fault strikes during a pass.
enum class Fault {
    None,
    Down,             // the backend cannot be reached for the whole pass
    DropReply,        // the upload reaches the backend; the reply is lost
    KillBeforeSend,   // the game dies right after writing the journal
    KillBeforeReply,  // the game dies with the upload sent and its reply held back
    Midnight,         // both clocks pass midnight between the band's read and the upload
    RacingRetry,      // the game starts again and its journal's retry is still sending when the pass runs
};

struct Pass {
    int day = 0;
    std::int32_t today = 0;  // the band's total for the day
    std::int32_t yesterday =
        -1;  // the band's total for the day before (-1: as the last pass of that day left it)
    double sleepRating = 0.0;  // 0: the band holds no sleep record
    Fault fault = Fault::None;
    int device = 0;  // the phone (with its own band) that runs the pass
};

// One account on one or two phones, each with its own data folder and band.
class Rig {
public:
    Rig() {
        // The backend syncs every upload to disk; on Linux's memory-backed folder a thousand passes take
        // a minute less, and nothing here needs to survive the machine.
        if (std::filesystem::is_directory("/dev/shm")) setenv("TMPDIR", "/dev/shm", 1);
        dir_ = std::make_unique<paso::server::test::TempDir>();
        // The login and its token outlive the simulated days.
        backend_ = std::make_unique<BandBackend>(
            *dir_,
            std::vector<std::string>{"--auth-lifetime", "315360000", "--session-lifetime", "315360000"});
        SetTime(0, 0);  // the account is made on day 0
        auth_ = backend_->SignUp("walker@example.com");
        proxy_.SetUpstream(backend_->BaseUrl());
        SetBandTestApiBase(proxy_.BaseUrl());
    }
    ~Rig() {
        scene_.reset();
        paso::CalendarClock::SetOffsetSeconds(0);
    }

    // Both clocks at `seconds` after midnight of `day`.
    void SetTime(int day, std::int64_t seconds) {
        const auto target = kDayZero + std::chrono::days{day} + std::chrono::seconds{seconds};
        const auto now = std::chrono::time_point_cast<std::chrono::seconds>(std::chrono::system_clock::now());
        const std::int64_t offset = (target - now).count();
        paso::CalendarClock::SetOffsetSeconds(offset);
        backend_->SetClockOffset(offset);
    }

    // Opens the phone's game on its own files (a fresh profile the first time).
    void Open(int device) {
        scene_.reset();
        device_ = device;
        const std::string data = dir_->file("phone" + std::to_string(device));
        const bool fresh = !paso::Files::Exists(std::filesystem::path(data) / "PlayerData.json");
        paso::Files::SetDataFolder(data);
        paso::Files::WriteAtomic(paso::Files::DataFolder() / "HeaderData.json",
                                 R"({"a":")" + auth_ + R"(","r":"","e":""})");
        scene_ = std::make_unique<BandScene>(data, PASO_TEST_ASSETS, band_);
        if (fresh) {
            scene_->profile->UpdateUserEmail("walker@example.com");
            scene_->profile->UpdateUserWristBandMac(BandOf(device));
            scene_->profile->UpdateUserAccountStatus(3);
            scene_->profile->SavePlayerData();
        }
        EXPECT_TRUE(StepUntil([&] { return scene_->env->API().has_value(); }));
        // The backend's address is there at once now; the pass still comes after the scene's first frame,
        // as the wristband screen always does.
        scene_->Step();
    }

    // The game dies: nothing more is saved; it starts again from its files.
    void Kill() { Open(device_); }

    // Runs one pass with the band reporting these totals; the final stage.
    // The band's distance and calories follow its steps (kKmPerStep, kCaloriesPerStep) unless given.
    std::string Run(std::int32_t today, std::int32_t yesterday, double sleepRating, Fault fault,
                    std::optional<double> distance = {}, std::optional<double> calories = {}) {
        band_.today = {today, distance.value_or(today * kKmPerStep),
                       calories.value_or(today * kCaloriesPerStep)};
        band_.yesterday = {yesterday, yesterday * kKmPerStep, yesterday * kCaloriesPerStep};
        band_.sleep = {};
        if (sleepRating > 0) {
            band_.sleep = BandSimulatorConfig::WithLastNight().sleep;
            band_.sleep.sleepRating = sleepRating;
        }
        if (fault == Fault::RacingRetry) {
            // Slow replies keep the start's retry of what an earlier pass left under way.
            proxy_.SetMode(FaultProxy::Mode::Delay, 150);
            Kill();
        }
        scene_->simulator->Configure(band_);
        if (fault != Fault::RacingRetry)
            proxy_.SetMode(fault == Fault::Down              ? FaultProxy::Mode::Refuse
                           : fault == Fault::DropReply       ? FaultProxy::Mode::DropReply
                           : fault == Fault::KillBeforeReply ? FaultProxy::Mode::HoldReply
                                                             : FaultProxy::Mode::Pass);
        const int postsBefore = proxy_.Posts();
        auto* reader = &scene_->engine->CreateObject("Wristband").AddComponent<WristbandDataController>();
        const paso::Ref<WristbandDataController> live = reader;
        const auto ended = [&] {
            const std::string s = live ? live->GetStatus() : "";
            return s == "Done" || s == "Offline" || s == "Failed";
        };
        switch (fault) {
            case Fault::KillBeforeSend:
                EXPECT_TRUE(StepUntil([&] { return live->GetStatus() == "ReadingWristbandData"; }));
                Kill();
                return "killed";
            case Fault::KillBeforeReply:
                // The upload reaches the backend, which stores it and answers; the answer is held
                // back while the game dies.
                EXPECT_TRUE(StepUntil([&] { return proxy_.Posts() > postsBefore; }));
                std::this_thread::sleep_for(std::chrono::milliseconds(100));
                // The held answer dies with the game; the game that starts again finds the way open.
                proxy_.SetMode(FaultProxy::Mode::Pass);
                Kill();
                return "killed";
            case Fault::Midnight:
                // The band was read and the journal written before midnight; the upload goes after it.
                EXPECT_TRUE(
                    StepUntil([&] { return live->GetStatus() == "ReadingWristbandData" || ended(); }));
                SetTime(day_ + 1, 1);
                break;
            default:
                break;
        }
        EXPECT_TRUE(StepUntil(ended)) << "stage " << live->GetStatus();
        const std::string stage = live->GetStatus();
        if (fault == Fault::Down || fault == Fault::DropReply) {
            EXPECT_EQ(stage, "Offline");
        }
        scene_->engine->Destroy(live->gameObject());
        scene_->Step();
        proxy_.SetMode(FaultProxy::Mode::Pass);
        return stage;
    }

    void SetDay(int day) { day_ = day; }
    std::string Account() { return backend_->Call("GET", "v1/users/account").body; }
    std::string TodayRecord() { return backend_->Call("GET", "v1/wristband/today").body; }

    // Frames with the band's clock, as fast as the machine runs them (the game's waits are frames of
    // its virtual clock); false after `seconds` of real time, a bound for the backend's replies.
    bool StepUntil(const std::function<bool()>& condition, double seconds = 20.0) {
        return scene_->StepUntil(condition, seconds);
    }

    // The backend's steps per day; its distance and calories must follow them as the band's do.
    std::map<std::string, std::int64_t> BackendDays() {
        const auto list = nlohmann::json::parse(backend_->Call("GET", "v1/wristband?perPage=366").body);
        std::map<std::string, std::int64_t> days;
        for (const auto& d : list["data"]) {
            const std::int64_t steps = d["steps"].get<std::int64_t>();
            EXPECT_NEAR(d["distance"].get<double>(), steps * kKmPerStep, 1e-6) << d.dump();
            EXPECT_NEAR(d["calories"].get<double>(), steps * kCaloriesPerStep, 1e-6) << d.dump();
            if (steps != 0) days[d["date"].get<std::string>()] = steps;
        }
        return days;
    }
    static std::string DayText(int day) {
        const std::chrono::year_month_day ymd{
            std::chrono::sys_days{std::chrono::floor<std::chrono::days>(kDayZero)} + std::chrono::days{day}};
        char text[16];
        std::snprintf(text, sizeof text, "%04d-%02u-%02u", static_cast<int>(ymd.year()),
                      static_cast<unsigned>(ymd.month()), static_cast<unsigned>(ymd.day()));
        return text;
    }
    static std::string BandOf(int device) { return device == 0 ? kBand : "D0:11:22:33:AB:CD"; }
    BandScene& Scene() { return *scene_; }
    FaultProxy& Proxy() { return proxy_; }

    // Runs clean passes until the journal holds nothing (what earlier faults left is sent by them).
    void Settle(std::int32_t today, std::int32_t yesterday) {
        for (int i = 0; i < 3 && !scene_->uploader->Journal().Data().entries.empty(); ++i) {
            Run(today, yesterday, 0.0, Fault::None);
        }
        EXPECT_TRUE(scene_->uploader->Journal().Data().entries.empty());
    }

private:
    std::unique_ptr<paso::server::test::TempDir> dir_;
    std::unique_ptr<BandBackend> backend_;
    FaultProxy proxy_;
    std::string auth_;
    BandSimulatorConfig band_ = BandScene::FastBand();
    std::unique_ptr<BandScene> scene_;
    int device_ = 0;
    int day_ = 0;
};

// Rank "E" (key 1): 0.0375 experience a step, 51.2 for a night rated 4; the experience is truncated
// once per conversion, so it may lag the exact sum by a point per pass.
double ExpectedExperience(std::int64_t steps, int nightsRatedFour) {
    return 0.0375 * static_cast<double>(steps) + 51.2 * nightsRatedFour;
}

struct Row {
    const char* name;
    std::vector<Pass> passes;
    std::map<int, std::int64_t> walked;  // per day, what the band counted (over all phones)
    int nights = 0;                      // nights rated 4 that must be paid, once per day
};

TEST(ActivityFault, EverySequenceReachesTheBackendOnce) {
    const std::vector<Row> rows = {
        {"yesterday's remainder goes to yesterday",
         {{0, 3000}, {0, 5000}, {1, 1000, 6000}, {1, 2500, 6000}, {1, 2800, 6000}},
         {{0, 6000}, {1, 2800}}},
        {"the night is paid once however many passes",
         {{0, 0, -1, 4.0}, {0, 1000, -1, 4.0}, {0, 2000, -1, 4.0}, {1, 500, 2000, 4.0}},
         {{0, 2000}, {1, 500}},
         2},
        {"a band that restarted counting counts from zero",
         {{0, 5000}, {0, 200}, {0, 1200}, {0, 5600}},
         {{0, 10600}}},
        {"backend down for a pass, then back",
         {{0, 1000}, {0, 2500, -1, 0.0, Fault::Down}, {0, 4000}},
         {{0, 4000}}},
        {"the reply lost after the backend stored the upload",
         {{0, 1000, -1, 4.0, Fault::DropReply}, {0, 1800}},
         {{0, 1800}},
         1},
        {"killed between the journal write and the send",
         {{0, 1000, -1, 4.0, Fault::KillBeforeSend}, {0, 2200}},
         {{0, 2200}},
         1},
        {"killed between the send and the reply",
         {{0, 1500, -1, 4.0, Fault::KillBeforeReply}, {0, 1700}},
         {{0, 1700}},
         1},
        {"a pass while the start's retry of an offline pass is still sending",
         {{0, 1200, -1, 4.0, Fault::Down}, {0, 2000, -1, 4.0, Fault::RacingRetry}},
         {{0, 2000}},
         1},
        {"a pass across midnight files the day it read",
         {{0, 3000}, {0, 4500, -1, 0.0, Fault::Midnight}, {1, 800, 4700}},
         {{0, 4700}, {1, 800}}},
        {"two phones of one account on one day",
         {{0, 1000, -1, 0.0, Fault::None, 0},
          {0, 700, -1, 0.0, Fault::None, 1},
          {0, 3000, -1, 0.0, Fault::None, 0},
          {0, 900, -1, 0.0, Fault::None, 1}},
         {{0, 3900}}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        Rig rig;
        // What each phone's band last showed for each day, today's and yesterday's reads alike.
        std::map<int, std::map<int, std::int32_t>> shown;
        int openDevice = -1;
        for (const Pass& p : row.passes) {
            rig.SetDay(p.day);
            rig.SetTime(p.day, 10 * 3600 + (p.fault == Fault::Midnight ? 14 * 3600 - 30 : 0));
            if (p.device != openDevice) {
                rig.Open(p.device);
                openDevice = p.device;
            }
            auto& band = shown[p.device];
            const std::int32_t yesterday = p.yesterday >= 0 ? p.yesterday : band[p.day - 1];
            rig.Run(p.today, yesterday, p.sleepRating, p.fault);
            band[p.day] = p.today;
            band[p.day - 1] = yesterday;
        }
        const int lastDay = row.passes.back().day;
        rig.SetTime(lastDay, 20 * 3600);
        for (auto& [device, band] : shown) {
            rig.Open(device);
            rig.Settle(band[lastDay], band[lastDay - 1]);
        }

        std::map<std::string, std::int64_t> expected;
        std::int64_t total = 0;
        for (const auto& [day, steps] : row.walked) {
            expected[Rig::DayText(day)] = steps;
            total += steps;
        }
        EXPECT_EQ(rig.BackendDays(), expected);
        if (shown.size() == 1) {
            PlayerDataController& profile = *rig.Scene().profile;
            EXPECT_EQ(profile.GetMedalConditionSteps(), total);
            const double exp = ExpectedExperience(total, row.nights);
            EXPECT_LE(profile.GetUserTotalExp(), std::ceil(exp));
            EXPECT_GE(profile.GetUserTotalExp(),
                      std::floor(exp) - static_cast<double>(row.passes.size()) - 1);
        }
    }
}

// A NaN or negative distance or calories from the band counts as 0: the upload goes through.
TEST(ActivityFault, NanAndNegativeValuesFromTheBandCountAsZero) {
    Rig rig;
    rig.SetTime(0, 9 * 3600);
    rig.Open(0);
    EXPECT_EQ(rig.Run(1200, 0, 0.0, Fault::None, std::numeric_limits<double>::quiet_NaN(), -40.0), "Done");
    const auto day = nlohmann::json::parse(rig.TodayRecord());
    EXPECT_EQ(day["steps"], 1200);
    EXPECT_EQ(day["distance"], 0.0);
    EXPECT_EQ(day["calories"], 0.0);
    EXPECT_EQ(rig.Scene().profile->GetMedalConditionSteps(), 1200);
}

// The profile's copy on the backend: an upload the backend could not take is sent again, and of
// uploads asked for meanwhile the newest profile is the one that stays.
TEST(ActivityFault, ProfileUploadsAreRetriedAndTheNewestWins) {
    Rig rig;
    rig.SetTime(0, 9 * 3600);
    rig.Open(0);
    PlayerDataController& profile = *rig.Scene().profile;
    rig.Proxy().SetMode(FaultProxy::Mode::Refuse);
    profile.UpdateUserCoins(5);
    profile.StartRoutine(profile.SendPlayerDataToServer());
    rig.Scene().StepFrames(30);
    profile.UpdateUserCoins(7);
    profile.StartRoutine(profile.SendPlayerDataToServer());
    rig.Proxy().SetMode(FaultProxy::Mode::Pass);
    const int coins = profile.GetUserCoins();
    // Looked at every half second of game time: the retries wait 5 s, then 10 s.
    bool arrived = false;
    for (int i = 0; i < 200 && !arrived; ++i) {
        rig.Scene().StepFrames(30);
        const auto copy = nlohmann::json::parse(rig.Account(), nullptr, false);
        arrived = copy.is_object() && copy.value("coins", 0) == coins;
    }
    EXPECT_TRUE(arrived) << rig.Account();
    // Nothing older comes after it.
    rig.Scene().StepFrames(600);
    EXPECT_EQ(nlohmann::json::parse(rig.Account())["coins"], coins);
}

// Random passes over simulated days with random faults: the proxy refuses, drops replies and delays,
// the game is killed at random moments and the band restarts counting now and then. At the end the
// backend holds exactly what the band walked each day, the medal counter its sum, and every day's
// night was paid once.
TEST(ActivityFault, SoakOfRandomPassesWithFaults) {
    constexpr int kPasses = 1000;
    std::mt19937 random(20300311);
    const auto chance = [&](int percent) { return static_cast<int>(random() % 100) < percent; };
    Rig rig;
    rig.Open(0);
    std::map<int, std::int64_t> walked;
    std::map<int, std::int32_t> bandTotal;  // what the band shows for each day (it restarts on a reset)
    int day = 0;
    std::int64_t seconds = 7 * 3600;
    std::map<int, bool> nightSeen;
    for (int i = 0; i < kPasses; ++i) {
        // Four or five passes a day, now and then one just before midnight.
        seconds += 2 * 3600 + static_cast<std::int64_t>(random() % 7200);
        if (seconds >= 86400) {
            ++day;
            seconds = 6 * 3600 + static_cast<std::int64_t>(random() % 3600);
        }
        rig.SetDay(day);
        rig.SetTime(day, seconds);
        const std::int32_t step = static_cast<std::int32_t>(random() % 2500);
        // The band restarted counting; a restart shows only once the band counts less than before.
        if (chance(3) && step < bandTotal[day]) bandTotal[day] = 0;
        bandTotal[day] += step;
        walked[day] += step;
        // A band keeps last night's sleep all day: once a pass has seen it, every later pass of the day
        // reports it too, so a pass that dies before writing the journal leaves the night to the next.
        const bool night = (seconds < 12 * 3600 && chance(50)) || nightSeen[day];
        if (night) nightSeen[day] = true;
        Fault fault = Fault::None;
        const int roll = static_cast<int>(random() % 100);
        if (roll < 10) {
            fault = Fault::Down;
        } else if (roll < 16) {
            fault = Fault::DropReply;
        } else if (roll < 19) {
            fault = Fault::KillBeforeSend;
        } else if (roll < 22) {
            fault = Fault::KillBeforeReply;
        }
        rig.Proxy().SetMode(FaultProxy::Mode::Pass);
        rig.Run(bandTotal[day], bandTotal[day - 1], night ? 4.0 : 0.0, fault);
    }
    rig.SetTime(day, 23 * 3600);
    rig.Settle(bandTotal[day], bandTotal[day - 1]);

    std::map<std::string, std::int64_t> expected;
    std::int64_t total = 0;
    for (const auto& [d, steps] : walked) {
        if (steps != 0) expected[Rig::DayText(d)] = steps;
        total += steps;
    }
    EXPECT_EQ(rig.BackendDays(), expected);
    EXPECT_EQ(rig.Scene().profile->GetMedalConditionSteps(), total);
    // The journal keeps the nights of its last 64 days: each day with a night reported was paid once.
    std::map<std::string, int> paid;
    for (const auto& n : rig.Scene().uploader->Journal().Data().nights) ++paid[n.day];
    for (int d = day - 60; d <= day; ++d) {
        EXPECT_EQ(paid[Rig::DayText(d)], nightSeen[d] ? 1 : 0) << Rig::DayText(d);
    }
}

}  // namespace
