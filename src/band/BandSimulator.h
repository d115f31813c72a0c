#pragma once

#include <filesystem>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

#include "band/BandSimulatorConfig.h"
#include "platform/android/DelayedCallThread.h"
#include "platform/android/DesktopPlugin.h"
#include "platform/android/JavaArgument.h"

namespace paso::game {

// The band plug-in on desktop: registers the plug-in's Java classes and callback interfaces with the
// bridge and behaves like a band over Bluetooth: bands in range are found one by one, a link comes up
// after a while, day and sleep reads complete later, and every callback comes from the simulator's own
// thread. What it reports is its configuration, which a watched JSON file can change while the game
// runs (the file is checked once a frame). Reads report the configuration as it is when they complete.
class BandSimulator : public DesktopPlugin {
public:
    static constexpr const char* kBandConnection = "com.zalmor.pv.fitlinkbridge.BandConnection";
    static constexpr const char* kDayDataController = "com.zalmor.pv.fitlinkbridge.DayDataController";
    static constexpr const char* kSearchResponseCallback =
        "com.zalmor.pv.fitlinkbridge.SearchResponseCallback";
    static constexpr const char* kConnectResponseCallback =
        "com.zalmor.pv.fitlinkbridge.ConnectResponseCallback";
    static constexpr const char* kReadDataResponseCallback =
        "com.zalmor.pv.fitlinkbridge.ReadDataResponseCallback";
    static constexpr const char* kLocationPermission = "android.permission.ACCESS_COARSE_LOCATION";

    // clock: what makes the band's delays pass; tests step a manual one with their frames.
    explicit BandSimulator(BandSimulatorConfig config = BandSimulatorConfig::WithLastNight(),
                           DelayedCallClock clock = DelayedCallClock::Steady);
    ~BandSimulator() override;

    // Reads the file now and again whenever it changes; false (logged) when it cannot be read now,
    // in which case the current configuration stays until the file becomes valid. Keys absent from
    // the file take the defaults of BandSimulatorConfig, which hold no sleep record.
    bool WatchFile(std::filesystem::path file);
    void Configure(BandSimulatorConfig config);
    BandSimulatorConfig Config() const;

    // What the game asked of the band.
    int ScanCount() const;
    std::vector<std::string> ConnectRequests() const;
    int ReadCount() const;
    // True when no callback waits or runs.
    bool Idle() const { return thread_.Idle(); }

    void Register(DesktopAndroidBridge& bridge) override;
    void FrameStart() override;

    // For the simulated plug-in objects.
    DelayedCallThread& Thread() { return thread_; }
    const DesktopAndroidBridge& Bridge() const { return *bridge_; }
    int NewCallGroup();
    void CountScan();
    void CountConnect(std::string address);
    void CountRead();
    // Calls the proxy's method on the current (the simulator's) thread; a refusal is logged.
    static void Deliver(const std::shared_ptr<JavaProxy>& proxy, std::string_view method,
                        const std::vector<JavaArgument>& args);

private:
    void ApplyPermission(const BandSimulatorConfig* previous);
    // False when the file could not be read or parsed.
    bool ReloadIfChanged();

    DesktopAndroidBridge* bridge_ = nullptr;  // the owner, once registered
    mutable std::mutex mutex_;
    BandSimulatorConfig config_;
    int scans_ = 0;
    int reads_ = 0;
    int nextGroup_ = 1;
    std::vector<std::string> connects_;
    std::filesystem::path watched_;
    std::filesystem::file_time_type watchedTime_{};
    std::uintmax_t watchedSize_ = 0;
    // Last member: its thread stops before the rest goes.
    DelayedCallThread thread_;
};

}  // namespace paso::game
