/*
 * Produces the simulator's settings, either as defaults with a sleep record dated from the local
 * clock or from JSON text laid over the values the caller passes in.
 */
#include "band/BandSimulatorConfig.h"

#include <chrono>
#include <ctime>

#include "platform/Json.h"

namespace paso::game {

BandSimulatorConfig BandSimulatorConfig::WithLastNight() {
    using namespace std::chrono;
    BandSimulatorConfig config;
    // The band counts days in the phone's local time.
    const std::time_t now = system_clock::to_time_t(system_clock::now());
    std::tm local{};
    localtime_r(&now, &local);
    // tm counts years from 1900 and months from 0. Going through sys_days lets the subtraction
    // below cross month and year ends, so a wake day of 1 January gives a bed day of 31 December.
    const sys_days today{year{local.tm_year + 1900} / month{static_cast<unsigned>(local.tm_mon + 1)} /
                         day{static_cast<unsigned>(local.tm_mday)}};
    const year_month_day wake{today};
    const year_month_day bed{today - days{1}};
    Sleep& s = config.sleep;
    s.bedYear = static_cast<int>(bed.year());
    s.bedMonth = static_cast<int>(static_cast<unsigned>(bed.month()));
    s.bedDay = static_cast<int>(static_cast<unsigned>(bed.day()));
    s.bedHour = 22;
    s.bedMinute = 30;
    s.wakeYear = static_cast<int>(wake.year());
    s.wakeMonth = static_cast<int>(static_cast<unsigned>(wake.month()));
    s.wakeDay = static_cast<int>(static_cast<unsigned>(wake.day()));
    s.wakeHour = 7;
    s.wakeMinute = 15;
    s.interruptions = 2;
    // Minutes from 22:30 to 7:15, which is 8 h 45 min; deep and light sleep add up to it (190 +
    // 335 = 525).
    s.sleepDuration = 525.0;
    s.deepSleep = 190.0;
    s.lightSleep = 335.0;
    s.sleepRating = 4.0;
    return config;
}

bool BandSimulatorConfig::Parse(std::string_view text, BandSimulatorConfig& into, std::string& error) {
    // Works on a copy, so a failed parse leaves the caller's configuration untouched.
    BandSimulatorConfig config = into;
    const JsonReadResult result = Json::Read(text, config);
    if (!result.ok) {
        error = result.error;
        return false;
    }
    // A warning counts as failure too, and the first one alone is reported.
    if (!result.warnings.empty()) {
        error = "wrong type at " + result.warnings.front();
        return false;
    }
    into = std::move(config);
    return true;
}

}  // namespace paso::game
