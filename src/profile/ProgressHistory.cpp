/*
 * Keeps a log of progress per day in one JSON file, which each Record rewrites in full. Record
 * loads the list, finds or adds the day's entry, updates it, trims the oldest entries and writes
 * the result; no copy stays in memory between calls. Missing or unparsable content loads as an
 * empty list, so the next Record starts again with only its own day.
 */
#include "profile/ProgressHistory.h"

#include <algorithm>

#include "platform/Files.h"
#include "platform/Json.h"
#include "platform/Log.h"

namespace paso::game {

namespace {

struct HistoryFile {
    std::vector<ProgressHistory::Day> days;
    PASO_JSON_FIELDS(days)
};

std::filesystem::path Path() { return paso::Files::DataFolder() / ProgressHistory::kFileName; }

}  // namespace

std::vector<ProgressHistory::Day> ProgressHistory::Load() {
    const auto text = paso::Files::ReadAll(Path());
    if (!text) return {};
    HistoryFile file;
    if (!paso::Json::Read(*text, file).ok) {
        paso::Log::Error(std::string(kFileName) + " is not valid JSON; the parent's area starts it again");
        return {};
    }
    // Year-first dates with fixed widths sort as text in calendar order.
    std::sort(file.days.begin(), file.days.end(), [](const Day& a, const Day& b) { return a.day < b.day; });
    // A member is not moved implicitly on return; without std::move the list would be copied.
    return std::move(file.days);
}

void ProgressHistory::Record(const std::string& day, float steps, bool sleepPaid, float sleepRating,
                             float exp, float energy, std::int32_t rank, const std::string& rankLetter) {
    HistoryFile file;
    file.days = Load();
    auto it = std::find_if(file.days.begin(), file.days.end(), [&](const Day& d) { return d.day == day; });
    if (it == file.days.end()) {
        file.days.push_back(Day{day, 0, false, 0.0, 0.0, 0.0, 0, ""});
        // Taken afresh because push_back may reallocate and invalidate earlier iterators.
        it = file.days.end() - 1;
    }
    // Steps, experience and energy add up, while rating and rank take the latest value. These
    // updates must precede the sort, which can put another day at `it`.
    it->steps += static_cast<std::int64_t>(steps);
    if (sleepPaid) {
        it->sleepPaid = true;
        it->sleepRating = sleepRating;
    }
    it->exp += exp;
    it->energy += energy;
    it->rank = rank;
    it->rankLetter = rankLetter;
    std::sort(file.days.begin(), file.days.end(), [](const Day& a, const Day& b) { return a.day < b.day; });
    // Relies on the sort: with 61 entries, the one erased is the oldest.
    if (file.days.size() > kDaysKept) file.days.erase(file.days.begin(), file.days.end() - kDaysKept);
    // A child's activity: readable by the game only, like the profile.
    if (!paso::Files::WriteAtomic(Path(), paso::Json::Write(file), paso::FileMode::OwnerOnly)) {
        paso::Log::Error(std::string("the day's progress could not be written to ") + kFileName);
    }
}

void ProgressHistory::Remove() { paso::Files::Remove(Path()); }

}  // namespace paso::game
