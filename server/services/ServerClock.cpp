/*
 * Gives the wall clock in Unix seconds, plus an offset read afresh from a file on every call when
 * one is named.
 */
#include "services/ServerClock.h"

#include <chrono>
#include <fstream>

namespace paso::server {

ServerClock::ServerClock(std::string offsetFile) : offsetFile_(std::move(offsetFile)) {}

std::int64_t ServerClock::now() const {
    const auto wall =
        std::chrono::duration_cast<std::chrono::seconds>(std::chrono::system_clock::now().time_since_epoch())
            .count();
    if (offsetFile_.empty()) return wall;
    std::ifstream in(offsetFile_);
    long long offset = 0;
    // A number out of range would leave an extreme value behind, so a failed read resets it.
    if (!(in >> offset)) offset = 0;
    return wall + offset;
}

}  // namespace paso::server
