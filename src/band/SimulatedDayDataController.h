#pragma once

#include <memory>
#include <mutex>
#include <string>

#include "band/BandSimulatorConfig.h"
#include "platform/android/JavaObject.h"

namespace paso {
class JavaProxy;
}  // namespace paso

namespace paso::game {

class BandSimulator;

// The simulator's "com.zalmor.pv.fitlinkbridge.DayDataController": reads last night's sleep and a
// day's totals from the band, and hands out the last read of each. The game calls it from the main
// thread and from inside its read callbacks, on the simulator's thread.
class SimulatedDayDataController : public JavaObject {
public:
    explicit SimulatedDayDataController(BandSimulator& simulator);

    const std::string& ClassName() const override { return className_; }
    std::shared_ptr<JavaObject> Call(std::string_view method, const std::vector<JavaArgument>& args) override;
    std::optional<int> GetInt(std::string_view field) const override;
    std::optional<double> GetDouble(std::string_view field) const override;

private:
    // Shared with the pending reads, which may complete after this object is gone.
    struct Reads {
        std::mutex mutex;
        bool managerSet = false;
        BandSimulatorConfig::Sleep sleep;
        BandSimulatorConfig::Totals today;
        BandSimulatorConfig::Totals yesterday;
    };

    void ReadSleep(const std::shared_ptr<JavaProxy>& callback);
    void ReadDay(int day, const std::shared_ptr<JavaProxy>& callback);
    std::shared_ptr<JavaObject> SleepRecord() const;
    std::shared_ptr<JavaObject> DayRecord(bool today) const;

    BandSimulator& simulator_;
    std::string className_;
    std::shared_ptr<Reads> reads_;
};

}  // namespace paso::game
