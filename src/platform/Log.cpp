/*
 * Sends each line to stderr and to a bounded ring under one mutex, and lets readers ask what
 * arrived after a position they saved. Positions are stream indexes that keep counting when old
 * lines fall out, so a mark keeps its meaning after its line is gone. Write is the one place that
 * appends; the readers work from firstIndex and the ring size.
 */
#include "platform/Log.h"

#include <spdlog/logger.h>
#include <spdlog/sinks/stdout_sinks.h>

#include <algorithm>
#include <deque>
#include <memory>
#include <mutex>
#include <string>

namespace paso {
namespace {

struct LogState {
    std::mutex mutex;
    std::shared_ptr<spdlog::logger> logger;
    std::deque<LogLine> ring;
    std::size_t firstIndex = 0;  // stream index of ring.front()

    LogState()
        : logger(
              std::make_shared<spdlog::logger>("paso", std::make_shared<spdlog::sinks::stderr_sink_mt>())) {
        logger->set_pattern("[%l] %v");
        logger->set_level(spdlog::level::info);
        logger->flush_on(spdlog::level::info);
    }
};

// Never destroyed: objects torn down at exit (and the band thread) may still log.
LogState& State() {
    // The first caller builds the state; C++ makes this initialisation thread-safe, so no start-up
    // call is needed.
    static LogState* state = new LogState();
    return *state;
}

void Write(LogLevel level, std::string_view text) {
    LogState& s = State();
    std::lock_guard lock(s.mutex);
    // Logged under our lock so stderr and the ring keep the same order across threads.
    s.logger->log(level == LogLevel::Error ? spdlog::level::err : spdlog::level::info,
                  spdlog::string_view_t(text.data(), text.size()));
    s.ring.push_back(LogLine{level, std::string(text)});
    if (s.ring.size() > Log::kRingCapacity) {
        s.ring.pop_front();
        // Must move with pop_front, or saved marks would point at the wrong lines: after 10,005
        // lines the ring starts at 5 and Mark gives 10,005.
        ++s.firstIndex;
    }
}

}  // namespace

void Log::Info(std::string_view text) { Write(LogLevel::Info, text); }

void Log::Error(std::string_view text) { Write(LogLevel::Error, text); }

std::size_t Log::Mark() {
    LogState& s = State();
    std::lock_guard lock(s.mutex);
    return s.firstIndex + s.ring.size();
}

std::vector<LogLine> Log::Since(std::size_t mark) {
    LogState& s = State();
    std::lock_guard lock(s.mutex);
    std::vector<LogLine> lines;
    const std::size_t end = s.firstIndex + s.ring.size();
    // A mark older than the ring is moved up to the first kept line: mark 3 with firstIndex 5
    // reads from 5.
    for (std::size_t i = std::max(mark, s.firstIndex); i < end; ++i)
        lines.push_back(s.ring[i - s.firstIndex]);
    return lines;
}

bool Log::ContainsSince(std::size_t mark, std::string_view text) {
    LogState& s = State();
    std::lock_guard lock(s.mutex);
    const std::size_t end = s.firstIndex + s.ring.size();
    for (std::size_t i = std::max(mark, s.firstIndex); i < end; ++i) {
        if (s.ring[i - s.firstIndex].text.find(text) != std::string::npos) return true;
    }
    return false;
}

}  // namespace paso
