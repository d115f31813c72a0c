// The activity reader end to end: band simulator totals -> the real backend on loopback -> the
// uploaded day, the first-of-the-day flag and the profile's counters.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "BandBackend.h"
#include "BandScene.h"
#include "BandTestApiBase.h"
#include "StubBackend.h"
#include "band/WristbandDataController.h"
#include "platform/Files.h"
#include "platform/Json.h"
#include "platform/Log.h"

using namespace paso::game;

namespace {

struct Reading {
    std::unique_ptr<paso::server::test::TempDir> dir;
    std::unique_ptr<BandBackend> backend;
    std::unique_ptr<BandScene> scene;
    WristbandDataController* reader = nullptr;

    WristData Uploaded() const {
        WristData day;
        paso::Json::Read(reader->updateData, day);
        return day;
    }
    WristData BackendToday() const {
        WristData day;
        paso::Json::Read(backend->Today(), day);
        return day;
    }
};

struct Seed {
    std::int32_t backendToday = 0;       // uploaded today before the pass (0: nothing)
    std::int32_t backendYesterday = -1;  // uploaded yesterday before the pass (-1: no upload)
    std::int32_t bandToday = 2000;
    std::int32_t bandYesterday = 5000;
    int accountStatus = 3;
};

// Everything up to the moment the reader is added; the caller adds it.
Reading Prepare(const Seed& seed, const std::string& email) {
    Reading r;
    r.dir = std::make_unique<paso::server::test::TempDir>();
    r.backend = std::make_unique<BandBackend>(*r.dir);
    const std::string auth = r.backend->SignUp(email);
    if (seed.backendYesterday >= 0) r.backend->Upload(1, seed.backendYesterday, 4.0, 150.0);
    if (seed.backendToday > 0) r.backend->Upload(0, seed.backendToday, 0.5, 20.0);
    SetBandTestApiBase(r.backend->BaseUrl());

    const std::string data = r.dir->file("data");
    paso::Files::SetDataFolder(data);
    paso::Files::WriteAtomic(paso::Files::DataFolder() / "HeaderData.json",
                             R"({"a":")" + auth + R"(","r":"","e":""})");
    BandSimulatorConfig band = BandScene::FastBand();
    band.today = {seed.bandToday, 1.5, 60.0};
    band.yesterday = {seed.bandYesterday, 4.5, 170.0};
    r.scene = std::make_unique<BandScene>(data, PASO_TEST_ASSETS, band);
    r.scene->profile->UpdateUserAccountStatus(seed.accountStatus);
    EXPECT_TRUE(r.scene->StepUntil([&] { return r.scene->env->API().has_value(); }))
        << "the environment was not read";
    return r;
}

void StartReader(Reading& r) {
    r.reader = &r.scene->engine->CreateObject("Wristband").AddComponent<WristbandDataController>();
}

TEST(WristbandDataControllerTest, UploadsWhatTheBackendHasNotSeen) {
    // Each case guards one branch of the comparison with the backend; the last two guard against an
    // upload that would take progress back.
    struct Case {
        const char* name;
        Seed seed;
        std::int32_t uploadedSteps;
        bool firstTime;
    } cases[] = {
        {"part of today already uploaded", {.backendToday = 500}, 1500, false},
        {"first of the day with yesterday's rest", {.backendYesterday = 4000}, 3000, true},
        {"first of the day, no yesterday on the backend", {}, 2000, true},
        {"nothing today and account status below 3", {.accountStatus = 2}, 2000, false},
        {"band reports less than the backend holds today", {.backendToday = 3000}, 0, false},
        {"band's yesterday below the backend's", {.backendYesterday = 6000}, 2000, true},
    };
    int n = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Reading r = Prepare(c.seed, "case" + std::to_string(++n) + "@example.com");
        const std::int32_t before = r.BackendToday().steps;
        StartReader(r);
        ASSERT_TRUE(r.scene->StepUntil([&] { return r.reader->GetStatus() == "Done"; }))
            << "stage " << r.reader->GetStatus();
        EXPECT_EQ(r.Uploaded().steps, c.uploadedSteps);
        EXPECT_GE(r.Uploaded().distance, 0.0);
        EXPECT_GE(r.Uploaded().calories, 0.0);
        EXPECT_EQ(r.scene->profile->wirstFirstTime, c.firstTime);
        EXPECT_EQ(r.scene->profile->wristData.steps, c.uploadedSteps);
        EXPECT_EQ(r.scene->profile->GetMedalConditionSteps(), c.uploadedSteps);
        EXPECT_EQ(r.BackendToday().steps, before + c.uploadedSteps);
    }
}

TEST(WristbandDataControllerTest, SleepOfLastNightTravelsWithTheUpload) {
    Reading r = Prepare({}, "sleep@example.com");
    BandSimulatorConfig band = r.scene->simulator->Config();
    band.sleep = BandSimulatorConfig::WithLastNight().sleep;
    r.scene->simulator->Configure(band);
    StartReader(r);
    ASSERT_TRUE(r.scene->StepUntil([&] { return r.reader->GetStatus() == "Done"; }));
    EXPECT_DOUBLE_EQ(r.Uploaded().sleepData.sleepRating, band.sleep.sleepRating);
    EXPECT_EQ(r.Uploaded().sleepData.interruptions, band.sleep.interruptions);
    EXPECT_NE(r.reader->wristData.sleepData.bedTime, paso::DateTime{});
    EXPECT_DOUBLE_EQ(r.scene->profile->GetMedalConditionSleepRaiting(), band.sleep.sleepRating);
}

TEST(WristbandDataControllerTest, ABandWithoutSleepLeavesTheSleepValuesAtZero) {
    Reading r = Prepare({}, "nosleep@example.com");
    StartReader(r);
    ASSERT_TRUE(r.scene->StepUntil([&] { return r.reader->GetStatus() == "Done"; }));
    EXPECT_EQ(r.Uploaded().sleepData.sleepDuration, 0.0);
    EXPECT_EQ(r.Uploaded().sleepData.sleepRating, 0.0);
    EXPECT_EQ(r.reader->wristData.sleepData.bedTime, paso::DateTime{});
}

// The backend goes away just before each of the three requests: the stage stays where the failed
// step left it, nothing reaches the backend, and the counters are raised (and saved) only once the
// upload is under way.
TEST(WristbandDataControllerTest, ABackendThatIsDownEndsThePassWhereItFailed) {
    struct Case {
        const char* name;
        Seed seed;
        const char* stopWhenStage;  // stop the backend once this stage shows between frames
        const char* stuckStage;
        std::int64_t countedSteps;
    } cases[] = {
        {"today check", {}, "Start", "ReadingWristbandData", 0},
        {"day list", {}, "ReadingAllData", "ReadingAllData", 0},
        {"upload", {.backendToday = 500}, "UpdateFalse", "SendingData", 1500},
    };
    int n = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Reading r = Prepare(c.seed, "down" + std::to_string(++n) + "@example.com");
        const std::size_t mark = paso::Log::Mark();
        StartReader(r);
        ASSERT_TRUE(r.scene->StepUntil([&] { return r.reader->GetStatus() == c.stopWhenStage; }));
        r.backend->Stop();
        ASSERT_TRUE(r.scene->StepUntil(
            [&] { return r.scene->http->InFlight() == 0 && r.reader->GetStatus() == c.stuckStage; }));
        r.scene->StepFor(0.3);
        EXPECT_EQ(r.reader->GetStatus(), c.stuckStage);
        EXPECT_EQ(r.scene->profile->GetMedalConditionSteps(), c.countedSteps);
        EXPECT_EQ(r.scene->profile->wristData.steps, 10000000) << "the day must not be handed over";
        const std::optional<std::string> saved =
            paso::Files::ReadAll(paso::Files::DataFolder() / "PlayerData.json");
        if (c.countedSteps > 0) {
            ASSERT_TRUE(saved);
            EXPECT_NE(saved->find(R"("steps":)" + std::to_string(c.countedSteps)), std::string::npos)
                << *saved;
            EXPECT_TRUE(paso::Log::ContainsSince(mark, "Error: "));
        }
        r.backend->Start();
        EXPECT_EQ(r.BackendToday().steps, c.seed.backendToday) << "nothing may have been uploaded";
    }
}

// A today reply without "steps" would leave ten million in the record and subtract it from the day;
// the real backend always sends steps, so a stand-in answers here.
TEST(WristbandDataControllerTest, ATodayReplyWithoutStepsIsAFailedRequest) {
    Reading r = Prepare({}, "nosteps@example.com");
    r.backend->Stop();
    StubBackend stub(R"({"distance":0,"calories":0})");
    SetBandTestApiBase(stub.BaseUrl());
    r.scene->env->ReadFile();  // takes the stand-in's address
    const std::size_t mark = paso::Log::Mark();
    StartReader(r);
    ASSERT_TRUE(r.scene->StepUntil([&] { return paso::Log::ContainsSince(mark, "reply without steps"); }));
    r.scene->StepFor(0.3);
    EXPECT_EQ(r.reader->GetStatus(), "ReadingWristbandData");
    EXPECT_EQ(stub.Requests(), 1) << "nothing but the today check may be sent";
    EXPECT_EQ(r.scene->profile->GetMedalConditionSteps(), 0);
}

}  // namespace
