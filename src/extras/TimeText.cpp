/*
 * Turns date and time texts into numbers that can be compared, and milliseconds into a countdown
 * text.
 */
#include "extras/TimeText.h"

#include <cstdio>

namespace paso::game {

std::int64_t TimeText::Seconds(const std::string& text) {
    int h = 0, m = 0, s = 0;
    char end = 0;
    // The fourth field catches trailing text: "08:30:00" fills three, "08:30:00x" fills four and
    // gives -1.
    if (std::sscanf(text.c_str(), "%d:%d:%d%c", &h, &m, &s, &end) != 3) return -1;
    return static_cast<std::int64_t>(h) * 3600 + static_cast<std::int64_t>(m) * 60 + s;
}

int TimeText::DateNumber(const std::string& date) {
    int y = 0, m = 0, d = 0;
    if (std::sscanf(date.c_str(), "%d-%d-%d", &y, &m, &d) != 3) return 0;
    return y * 10000 + m * 100 + d;
}

std::string TimeText::Countdown(double ms) {
    // Part seconds are dropped: 3725900 ms is 3725 s, shown as "01:02:05".
    const std::int64_t total = ms > 0 ? static_cast<std::int64_t>(ms) / 1000 : 0;
    char text[64];
    std::snprintf(text, sizeof text, "%02lld:%02lld:%02lld", static_cast<long long>(total / 3600),
                  static_cast<long long>(total / 60 % 60), static_cast<long long>(total % 60));
    return text;
}

}  // namespace paso::game
