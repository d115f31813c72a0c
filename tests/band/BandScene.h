#pragma once

#include <chrono>
#include <cstdlib>
#include <ctime>
#include <functional>
#include <memory>
#include <string>
#include <thread>

#include "account/AccountSessionHandler.h"
#include "account/EnvManager.h"
#include "band/ActivityUploader.h"
#include "band/BandSimulator.h"
#include "platform/Engine.h"
#include "platform/Files.h"
#include "platform/android/DesktopAndroidBridge.h"
#include "platform/http/HttpClient.h"
#include "profile/PlayerDataController.h"
#include "profile/PlayerRanks.h"

using namespace paso::game;

// A scene with what the wristband components need: the profile, the tokens, the environment, the web
// client and the desktop bridge with a fast band simulator. The band's delays pass on a clock that
// moves one frame with each frame the scene steps, so what the band does between two frames does not
// depend on the machine's speed.
class BandScene {
public:
    // The band's time per frame: the engine's virtual frame of 1/60 s.
    static constexpr std::chrono::milliseconds kFrame{16};

    // Fast delays keep the band's thread busy while the frames run, as on a phone.
    static BandSimulatorConfig FastBand() {
        BandSimulatorConfig config;
        config.delays = {5, 2, 5, 2};
        config.locationPermissionGranted = true;
        return config;
    }

    BandScene(const std::string& dataFolder, const std::string& assetsFolder,
              BandSimulatorConfig band = FastBand()) {
        // The phone's calendar and the test backend's both in UTC, so their days agree unless a test
        // moves one of them.
        setenv("TZ", "Etc/UTC", 1);
        tzset();
        paso::Files::SetDataFolder(dataFolder);
        paso::Files::SetAssetsFolder(assetsFolder);
        engine = std::make_unique<paso::Engine>(paso::Clock::Virtual());
        http = &engine->AddSystem(std::make_unique<paso::HttpClient>());
        bridge = &engine->AddSystem(std::make_unique<paso::DesktopAndroidBridge>());
        simulator = &bridge->Install(
            std::make_unique<BandSimulator>(std::move(band), paso::DelayedCallClock::Manual));
        paso::GameObject& holder = engine->CreateObject("Persistency");
        holder.AddComponent<PlayerRanks>();
        profile = &holder.AddComponent<PlayerDataController>();
        session = &holder.AddComponent<AccountSessionHandler>();
        env = &holder.AddComponent<EnvManager>();
        uploader = &holder.AddComponent<paso::game::ActivityUploader>();
        engine->Step();
    }

    ~BandScene() {
        engine.reset();
        paso::Files::SetDataFolder({});
        paso::Files::SetAssetsFolder({});
    }

    // One frame, then the band's clock one frame on; returns once the band has made the calls that
    // fell due.
    void Step() {
        engine->Step();
        simulator->Thread().Advance(kFrame);
    }

    // Runs frames until the condition holds. Only the web replies from the loopback backend come in
    // real time, so `seconds` of real time is a bound for a failing test, never a window the result
    // depends on.
    bool StepUntil(const std::function<bool()>& condition, double seconds = 10.0) {
        const auto end = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
        while (!condition()) {
            if (std::chrono::steady_clock::now() > end) return false;
            Step();
            std::this_thread::yield();
        }
        return true;
    }

    // Runs `frames` frames, for checks that something does not happen within them.
    void StepFrames(int frames) {
        for (int i = 0; i < frames; ++i) Step();
    }

    std::unique_ptr<paso::Engine> engine;
    paso::HttpClient* http = nullptr;
    paso::DesktopAndroidBridge* bridge = nullptr;
    BandSimulator* simulator = nullptr;
    PlayerDataController* profile = nullptr;
    AccountSessionHandler* session = nullptr;
    EnvManager* env = nullptr;
    paso::game::ActivityUploader* uploader = nullptr;
};
