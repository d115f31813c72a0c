/*
 * Holds the simulated band's configuration and request counters behind one mutex, since the game's
 * frame step and the simulator's thread both reach them. Register hands the bridge factories that
 * build the plug-in objects around this simulator, then pushes the starting permission state. From
 * then on FrameStart polls the watched file, and a changed file runs through ReloadIfChanged,
 * Configure and ApplyPermission to the bridge.
 */
#include "band/BandSimulator.h"

#include <system_error>

#include "band/SimulatedBandConnection.h"
#include "band/SimulatedDayDataController.h"
#include "platform/Files.h"
#include "platform/Log.h"
#include "platform/android/DesktopAndroidBridge.h"
#include "platform/android/JavaProxy.h"

namespace paso::game {

BandSimulator::BandSimulator(BandSimulatorConfig config, DelayedCallClock clock)
    : config_(std::move(config)), thread_(clock) {}

BandSimulator::~BandSimulator() = default;

void BandSimulator::Register(DesktopAndroidBridge& bridge) {
    // The factories registered below capture a raw pointer to this simulator, so it has to outlive
    // the bridge's use of them.
    bridge_ = &bridge;
    bridge.RegisterClass(kBandConnection,
                         [this] { return std::make_shared<SimulatedBandConnection>(*this); });
    bridge.RegisterClass(kDayDataController,
                         [this] { return std::make_shared<SimulatedDayDataController>(*this); });
    bridge.RegisterInterface(kSearchResponseCallback);
    bridge.RegisterInterface(kConnectResponseCallback);
    bridge.RegisterInterface(kReadDataResponseCallback);
    // With no previous configuration there is nothing to compare, so the starting permission is
    // passed on unconditionally.
    ApplyPermission(nullptr);
}

// Forgetting the remembered time and size makes the first check read the file even if the same
// path was watched before. The path is kept when the file is missing, so FrameStart picks the file
// up once it appears.
bool BandSimulator::WatchFile(std::filesystem::path file) {
    watched_ = std::move(file);
    watchedTime_ = {};
    watchedSize_ = 0;
    std::error_code ec;
    if (!std::filesystem::exists(watched_, ec)) {
        Log::Error("band simulator: no file " + watched_.string());
        return false;
    }
    return ReloadIfChanged();
}

void BandSimulator::Configure(BandSimulatorConfig config) {
    BandSimulatorConfig previous;
    {
        std::lock_guard lock(mutex_);
        previous = std::exchange(config_, std::move(config));
    }
    // Runs after the lock is released: ApplyPermission calls Config, which takes the same
    // non-recursive mutex and would deadlock.
    ApplyPermission(&previous);
}

BandSimulatorConfig BandSimulator::Config() const {
    std::lock_guard lock(mutex_);
    return config_;
}

int BandSimulator::ScanCount() const {
    std::lock_guard lock(mutex_);
    return scans_;
}

std::vector<std::string> BandSimulator::ConnectRequests() const {
    std::lock_guard lock(mutex_);
    return connects_;
}

int BandSimulator::ReadCount() const {
    std::lock_guard lock(mutex_);
    return reads_;
}

int BandSimulator::NewCallGroup() {
    std::lock_guard lock(mutex_);
    return nextGroup_++;
}

void BandSimulator::CountScan() {
    std::lock_guard lock(mutex_);
    ++scans_;
}

void BandSimulator::CountConnect(std::string address) {
    std::lock_guard lock(mutex_);
    connects_.push_back(std::move(address));
}

void BandSimulator::CountRead() {
    std::lock_guard lock(mutex_);
    ++reads_;
}

void BandSimulator::Deliver(const std::shared_ptr<JavaProxy>& proxy, std::string_view method,
                            const std::vector<JavaArgument>& args) {
    if (!proxy->Invoke(method, args)) {
        Log::Error("java.lang.AbstractMethodError: " + proxy->InterfaceName() + "." + std::string(method));
    }
}

void BandSimulator::FrameStart() {
    if (!watched_.empty()) ReloadIfChanged();
}

// Only a changed permission setting is passed on: a reload for new totals must not take back a
// permission the player has granted since.
void BandSimulator::ApplyPermission(const BandSimulatorConfig* previous) {
    // Configure may run before Register; the setting then waits in config_ until Register applies
    // it.
    if (!bridge_) return;
    const BandSimulatorConfig now = Config();
    if (previous && previous->locationPermissionGranted == now.locationPermissionGranted &&
        previous->locationPermissionRefusals == now.locationPermissionRefusals) {
        return;
    }
    bridge_->SetPermissionState(kLocationPermission, now.locationPermissionGranted,
                                now.locationPermissionRefusals);
}

bool BandSimulator::ReloadIfChanged() {
    std::error_code ec;
    const auto time = std::filesystem::last_write_time(watched_, ec);
    if (ec) return false;
    const auto size = std::filesystem::file_size(watched_, ec);
    if (ec) return false;
    if (time == watchedTime_ && size == watchedSize_) return true;
    // Remembered before parsing, so a malformed file logs its error once instead of on each frame
    // until it is edited again.
    watchedTime_ = time;
    watchedSize_ = size;
    const std::optional<std::string> text = Files::ReadAll(watched_);
    if (!text) return false;
    // Parsing starts from fresh defaults, not the current configuration, so a key deleted from the
    // file does not keep its last value.
    BandSimulatorConfig config;
    std::string error;
    if (!BandSimulatorConfig::Parse(*text, config, error)) {
        Log::Error("band simulator: " + watched_.string() + ": " + error);
        return false;
    }
    Log::Info("band simulator: configuration read from " + watched_.string());
    Configure(std::move(config));
    return true;
}

}  // namespace paso::game
