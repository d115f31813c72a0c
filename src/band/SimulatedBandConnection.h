#pragma once

#include <memory>
#include <string>

#include "platform/android/JavaObject.h"

namespace paso {
class JavaProxy;
}  // namespace paso

namespace paso::game {

class BandSimulator;

// The simulator's "com.zalmor.pv.fitlinkbridge.BandConnection": scans for the configured bands and
// links to one of them. The game calls it from the main thread only.
class SimulatedBandConnection : public JavaObject {
public:
    explicit SimulatedBandConnection(BandSimulator& simulator);

    const std::string& ClassName() const override { return className_; }
    std::shared_ptr<JavaObject> Call(std::string_view method, const std::vector<JavaArgument>& args) override;
    std::optional<int> GetInt(std::string_view field) const override;
    std::optional<double> GetDouble(std::string_view field) const override;

private:
    void ScanDevice();
    void ConnectDevice(const std::string& address, const std::shared_ptr<JavaProxy>& callback);
    // Like the vendor SDK, nothing works before the activity is known.
    bool Ready(std::string_view method) const;

    BandSimulator& simulator_;
    std::string className_;
    bool managerSet_ = false;
    std::shared_ptr<JavaProxy> searchCallback_;
    // The pending reports of this object's scan, dropped when a connection is asked for.
    int scanGroup_;
};

}  // namespace paso::game
