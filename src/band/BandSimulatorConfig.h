#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/JsonRecord.h"

namespace paso::game {

// What the desktop band simulator reports, as read from its JSON file or flags. Absent keys keep
// the defaults below, so a file may hold only what a test cares about.
struct BandSimulatorConfig {
    struct Band {
        std::string name;
        std::string macAddress;
        PASO_JSON_FIELDS(name, macAddress)
    };
    // A day's totals as the band counts them.
    struct Totals {
        std::int32_t steps = 0;
        double distance = 0.0;
        double calories = 0.0;
        PASO_JSON_FIELDS(steps, distance, calories)
    };
    // Last night, in the plug-in's own fields; bedYear 0 means the band holds no sleep record.
    struct Sleep {
        std::int32_t bedYear = 0;
        std::int32_t bedMonth = 0;
        std::int32_t bedDay = 0;
        std::int32_t bedHour = 0;
        std::int32_t bedMinute = 0;
        std::int32_t bedSecond = 0;
        std::int32_t wakeYear = 0;
        std::int32_t wakeMonth = 0;
        std::int32_t wakeDay = 0;
        std::int32_t wakeHour = 0;
        std::int32_t wakeMinute = 0;
        std::int32_t wakeSecond = 0;
        std::int32_t interruptions = 0;
        double sleepDuration = 0.0;
        double deepSleep = 0.0;
        double lightSleep = 0.0;
        double sleepRating = 0.0;
        PASO_JSON_FIELDS(bedYear, bedMonth, bedDay, bedHour, bedMinute, bedSecond, wakeYear, wakeMonth,
                         wakeDay, wakeHour, wakeMinute, wakeSecond, interruptions, sleepDuration, deepSleep,
                         lightSleep, sleepRating)
    };
    // Real milliseconds on the simulator's thread, like a band over Bluetooth.
    struct Delays {
        std::int32_t scanMs = 1200;         // from ScanDevice to the first band found
        std::int32_t betweenBandsMs = 400;  // between two bands found
        std::int32_t connectMs = 1800;      // from ConnectDevice to the link
        std::int32_t readMs = 350;          // each day or sleep read
        PASO_JSON_FIELDS(scanMs, betweenBandsMs, connectMs, readMs)
    };

    std::vector<Band> bands{{"ZR Band", "C4:7C:8D:6A:3E:21"}};
    Totals today{4200, 3.1, 164.0};
    Totals yesterday{6800, 5.0, 262.0};
    Sleep sleep;
    Delays delays;
    // False: a connection is never made; the plug-in only reports "Disconnected".
    bool linkUp = true;
    // The location permission at start, and how many requests the player refuses before allowing it.
    bool locationPermissionGranted = false;
    std::int32_t locationPermissionRefusals = 0;

    PASO_JSON_FIELDS(bands, today, yesterday, sleep, delays, linkUp, locationPermissionGranted,
                     locationPermissionRefusals)

    // The defaults with a night ending this morning, for a game started without a file.
    static BandSimulatorConfig WithLastNight();
    // Reads a JSON text over the defaults; false with the reason in `error` on invalid JSON or a
    // field of the wrong type.
    static bool Parse(std::string_view text, BandSimulatorConfig& into, std::string& error);
};

}  // namespace paso::game
