/*
 * Plays the band's scan and link calls by queueing delayed callback deliveries on the simulator's
 * thread. SetManagerInstance has to come first, then SetSearchCallback, then ScanDevice, which
 * reports the configured bands in list order. ConnectDevice needs no search callback and cuts a
 * running scan short. Results travel through the callback proxies, so Call itself returns null on
 * each path. Misuse is logged in the form of a Java exception and otherwise ignored.
 */
#include "band/SimulatedBandConnection.h"

#include <algorithm>
#include <chrono>

#include "band/BandSimulator.h"
#include "platform/Log.h"
#include "platform/android/JavaArguments.h"
#include "platform/android/JavaProxy.h"

namespace paso::game {

// The call group ties this object's scan reports together, so that ConnectDevice can cancel them
// without touching other work queued on the simulator's thread.
SimulatedBandConnection::SimulatedBandConnection(BandSimulator& simulator)
    : simulator_(simulator),
      className_(BandSimulator::kBandConnection),
      scanGroup_(simulator.NewCallGroup()) {}

std::shared_ptr<JavaObject> SimulatedBandConnection::Call(std::string_view method,
                                                          const std::vector<JavaArgument>& args) {
    const std::string where = className_ + "." + std::string(method);
    const JavaArguments in(where, args);
    if (method == "SetManagerInstance") {
        if (in.Count(1) && in.Activity(0)) managerSet_ = true;
    } else if (method == "SetSearchCallback") {
        if (!Ready(method) || !in.Count(1)) return nullptr;
        // An argument that is not a proxy of the expected interface leaves the earlier search
        // callback in place.
        if (const auto* callback = in.Proxy(0, simulator_.Bridge(), BandSimulator::kSearchResponseCallback))
            searchCallback_ = *callback;
    } else if (method == "ScanDevice") {
        if (Ready(method) && in.Count(0)) ScanDevice();
    } else if (method == "ConnectDevice") {
        if (!Ready(method) || !in.Count(2)) return nullptr;
        const std::string* address = in.Text(0);
        const auto* callback = in.Proxy(1, simulator_.Bridge(), BandSimulator::kConnectResponseCallback);
        if (address && callback) ConnectDevice(*address, *callback);
    } else {
        Log::Error("java.lang.NoSuchMethodError: " + where);
    }
    return nullptr;
}

std::optional<int> SimulatedBandConnection::GetInt(std::string_view field) const {
    Log::Error("java.lang.NoSuchFieldError: int " + className_ + "." + std::string(field));
    return std::nullopt;
}

std::optional<double> SimulatedBandConnection::GetDouble(std::string_view field) const {
    Log::Error("java.lang.NoSuchFieldError: double " + className_ + "." + std::string(field));
    return std::nullopt;
}

bool SimulatedBandConnection::Ready(std::string_view method) const {
    if (managerSet_) return true;
    Log::Error("java.lang.NullPointerException: " + className_ + "." + std::string(method) +
               " before SetManagerInstance");
    return false;
}

void SimulatedBandConnection::ScanDevice() {
    if (!searchCallback_) {
        Log::Error("java.lang.NullPointerException: " + className_ + ".ScanDevice without a search callback");
        return;
    }
    simulator_.CountScan();
    const BandSimulatorConfig config = simulator_.Config();
    DelayedCallThread& thread = simulator_.Thread();
    // The queued reports hold this copy, so the proxy outlives the scan and a later
    // SetSearchCallback does not redirect reports already queued.
    const std::shared_ptr<JavaProxy> callback = searchCallback_;
    thread.After(
        std::chrono::milliseconds(0),
        [callback] { BandSimulator::Deliver(callback, "OnEvent", {std::string("Scanning")}); }, scanGroup_);
    // Reports are spaced from the moment of the call. With scanMs 500, betweenBandsMs 200 and two
    // bands, the names arrive at 500 and 700 and "Scan finished" at 900; with no bands it arrives
    // at 500.
    std::int64_t at = config.delays.scanMs;
    for (const auto& band : config.bands) {
        thread.After(
            std::chrono::milliseconds(at),
            [callback, band] {
                BandSimulator::Deliver(callback, "GetWristbandsName", {band.name, band.macAddress});
            },
            scanGroup_);
        at += config.delays.betweenBandsMs;
    }
    thread.After(
        std::chrono::milliseconds(at),
        [callback] { BandSimulator::Deliver(callback, "OnEvent", {std::string("Scan finished")}); },
        scanGroup_);
}

void SimulatedBandConnection::ConnectDevice(const std::string& address,
                                            const std::shared_ptr<JavaProxy>& callback) {
    // A band stops advertising once a link is being made, so the scan ends here.
    simulator_.Thread().Cancel(scanGroup_);
    simulator_.CountConnect(address);
    // The task captures the simulator and not this object, so a link still pending does not depend
    // on the connection object staying alive.
    BandSimulator* simulator = &simulator_;
    simulator_.Thread().After(
        std::chrono::milliseconds(simulator_.Config().delays.connectMs), [simulator, callback, address] {
            // Whether the band is in range is decided when the link would come up.
            const BandSimulatorConfig config = simulator->Config();
            const bool inRange = std::any_of(config.bands.begin(), config.bands.end(),
                                             [&](const auto& band) { return band.macAddress == address; });
            // The address must match a configured one character for character. A failed link is
            // told through OnEvent with "Disconnected"; OnConnect is kept for success.
            if (config.linkUp && inRange) {
                BandSimulator::Deliver(callback, "OnConnect", {std::string("Connected")});
            } else {
                BandSimulator::Deliver(callback, "OnEvent", {std::string("Disconnected")});
            }
        });
}

}  // namespace paso::game
