// The activity reader end to end: band simulator totals -> the real backend on loopback -> the
// uploaded day, the first-of-the-day flag and the profile's counters.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <nlohmann/json.hpp>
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

// A first pass on this phone: whatever the backend already holds (another phone's upload), the band's
// today goes to today's record and its yesterday to yesterday's, and the profile counts both once.
TEST(WristbandDataControllerTest, AFirstPassUploadsTheBandsTwoDaysToTheirOwnRecords) {
    struct Case {
        const char* name;
        Seed seed;
        const char* stage;  // the path through the reads
    } cases[] = {
        {"part of today already on the backend", {.backendToday = 500}, "UpdateTrue"},
        {"yesterday already on the backend", {.backendYesterday = 4000}, "UpdateTrue"},
        {"nothing on the backend", {}, "UpdateTrue"},
        {"account status below 3 skips the day list", {.accountStatus = 2}, "UpdateFalse"},
        {"band below the backend's today", {.backendToday = 3000}, "UpdateTrue"},
    };
    int n = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Reading r = Prepare(c.seed, "case" + std::to_string(++n) + "@example.com");
        r.scene->profile->UpdateUserEmail("case" + std::to_string(n) + "@example.com");
        const std::int32_t before = r.BackendToday().steps;
        StartReader(r);
        std::string seen;
        ASSERT_TRUE(r.scene->StepUntil([&] {
            if (r.reader->GetStatus() == c.stage) seen = c.stage;
            return r.reader->GetStatus() == "Done";
        })) << "stage "
            << r.reader->GetStatus();
        EXPECT_EQ(r.Uploaded().steps, 2000);
        EXPECT_EQ(r.BackendToday().steps, before + 2000);
        const auto days = nlohmann::json::parse(r.backend->Call("GET", "v1/wristband").body)["data"];
        ASSERT_GE(days.size(), 2u);
        EXPECT_EQ(days[1]["steps"], 5000 + std::max(c.seed.backendYesterday, 0));
        EXPECT_EQ(r.scene->profile->GetMedalConditionSteps(), 7000);
        EXPECT_EQ(r.scene->uploader->Journal().Data().entries.size(), 0u) << "stored and applied entries go";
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

// The backend goes away just before each of the three requests: the pass ends "Offline" with the
// day converted locally once, and once the backend is back the journal's retry stores it once.
TEST(WristbandDataControllerTest, ABackendThatIsDownEndsThePassOfflineAndTheRetryStoresItOnce) {
    struct Case {
        const char* name;
        Seed seed;
        const char* stopWhenStage;  // stop the backend once this stage shows between frames
    } cases[] = {
        {"today check", {}, "Start"},
        {"day list", {}, "ReadingAllData"},
        {"upload", {.accountStatus = 2}, "UpdateFalse"},
    };
    int n = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Reading r = Prepare(c.seed, "down" + std::to_string(++n) + "@example.com");
        StartReader(r);
        ASSERT_TRUE(r.scene->StepUntil([&] { return r.reader->GetStatus() == c.stopWhenStage; }));
        r.backend->Stop();
        ASSERT_TRUE(r.scene->StepUntil([&] { return r.reader->GetStatus() == "Offline"; }))
            << r.reader->GetStatus();
        EXPECT_EQ(r.scene->profile->GetMedalConditionSteps(), 7000) << "converted locally";
        const std::optional<std::string> saved =
            paso::Files::ReadAll(paso::Files::DataFolder() / "PlayerData.json");
        ASSERT_TRUE(saved);
        EXPECT_NE(saved->find(R"("steps":7000)"), std::string::npos) << *saved;
        r.backend->Start();
        SetBandTestApiBase(r.backend->BaseUrl());
        r.scene->env->ReadFile();  // the restarted backend listens on another port
        EXPECT_EQ(r.BackendToday().steps, c.seed.backendToday) << "nothing may have been uploaded";
        // The first retry comes at once after the pass, then after 30 s, 60 s... of game time.
        ASSERT_TRUE(
            r.scene->StepUntil([&] { return r.scene->uploader->Journal().Data().entries.empty(); }, 20.0));
        EXPECT_EQ(r.BackendToday().steps, 2000);
        EXPECT_EQ(r.scene->profile->GetMedalConditionSteps(), 7000)
            << "the acknowledgement applies nothing again";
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
    ASSERT_TRUE(r.scene->StepUntil([&] { return r.reader->GetStatus() == "Offline"; }));
    EXPECT_EQ(r.scene->profile->GetMedalConditionSteps(), 7000) << "the day counts once, locally";
    r.scene.reset();  // its connections go before the stand-in stops
}

}  // namespace
