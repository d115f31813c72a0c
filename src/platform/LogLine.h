#pragma once

#include <string>

namespace paso {

enum class LogLevel {
    Info,   // progress worth knowing when reading a run back
    Error,  // a step failed and was abandoned
};

// One line of the debug log as kept in memory for tests and the automation port.
struct LogLine {
    LogLevel level = LogLevel::Info;
    std::string text;
};

}  // namespace paso
