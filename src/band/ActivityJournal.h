#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "platform/JsonRecord.h"
#include "profile/SleepData.h"

namespace paso::game {

// A day's totals as the band counts them, or the part of them that one upload carries.
struct ActivityTotals {
    std::int32_t steps = 0;
    double distance = 0.0;
    double calories = 0.0;

    PASO_JSON_FIELDS(steps, distance, calories)
};

// What one pass read from the band, with the phone's calendar days it belongs to. A day whose totals
// could not be read is absent.
struct BandReading {
    std::string account;
    std::string band;
    std::string today;
    std::string yesterday;
    std::optional<ActivityTotals> todayTotals;
    std::optional<ActivityTotals> yesterdayTotals;
    // Last night, which belongs to today; absent when the band holds no sleep record.
    std::optional<SleepData> night;
};

// The profile values that applying activity changes, noted before an application starts: after a
// crash in the middle, a profile that still shows them was not saved with the application.
struct ProfileMark {
    std::int64_t medalSteps = 0;
    std::int32_t totalExp = 0;
    std::int32_t rank = 0;
    float energy = 0.0f;

    PASO_JSON_FIELDS(medalSteps, totalExp, rank, energy)
    friend bool operator==(const ProfileMark&, const ProfileMark&) = default;
};

// One upload waiting for the backend, or for the profile, or both.
struct JournalEntry {
    std::string key;  // sent as the upload key: the backend stores the entry once
    std::string account;
    std::string day;  // the phone's calendar day, YYYY-MM-DD
    ActivityTotals totals;
    bool night = false;  // carries last night's record
    SleepData sleepData;
    bool acknowledged = false;  // the backend has stored it
    bool applied = false;       // the profile's counters and progress have taken it
    bool applying = false;      // an application started; `before` tells whether it was saved
    bool paysNight = false;     // the application pays the day's sleep reward
    ProfileMark before;

    PASO_JSON_FIELDS(key, account, day, totals, night, sleepData, acknowledged, applied, applying, paysNight,
                     before)
};

// The last totals one band reported for one day of one account.
struct BandDaySeen {
    std::string account;
    std::string band;
    std::string day;
    ActivityTotals totals;

    PASO_JSON_FIELDS(account, band, day, totals)
};

// A day whose sleep reward has been paid.
struct PaidNight {
    std::string account;
    std::string day;

    PASO_JSON_FIELDS(account, day)
};

struct JournalFile {
    std::int32_t version = 1;
    std::vector<BandDaySeen> seen;
    std::vector<JournalEntry> entries;
    std::vector<PaidNight> nights;

    PASO_JSON_FIELDS(version, seen, entries, nights)
};

// The local journal of activity: per account, band and day the last totals the band reported, the
// uploads not yet stored by the backend or not yet taken into the profile, and the days whose sleep
// reward has been paid. Every change is written to its file (atomically) before the caller acts on
// it, so a pass cut off at any moment is neither lost nor counted twice.
//
// A band total at or above the last one seen adds the difference; below it, the band restarted
// counting and the whole total is new. A day never seen from that band counts whole.
class ActivityJournal {
public:
    static constexpr const char* kFileName = "ActivityJournal.json";
    static constexpr const char* kInvalidSuffix = ".invalid";

    explicit ActivityJournal(std::filesystem::path file);

    // An unreadable file is moved aside (logged) and the journal starts empty.
    void Load();
    const JournalFile& Data() const { return data_; }
    const std::filesystem::path& File() const { return file_; }

    // Adds the entries a pass's reading calls for; false (nothing changed) when the journal could not
    // be written.
    bool RecordPass(const BandReading& reading);

    // The account's entries the backend has not stored / the profile has not taken, oldest first.
    std::vector<JournalEntry> Unsent(const std::string& account) const;
    std::vector<JournalEntry> Unapplied(const std::string& account) const;
    bool HasUnsent() const;
    bool NightPaid(const std::string& account, const std::string& day) const;

    // The backend stored the entry (or refused it for good, which no retry can change).
    bool Acknowledge(const std::string& key);
    bool Refuse(const std::string& key);

    // An application of entries to the profile: begun (with the profile's values before, and which
    // entries pay their day's sleep reward), then ended once the profile is saved.
    bool BeginApply(const std::vector<std::string>& keys, const ProfileMark& before);
    bool EndApply(const std::vector<std::string>& keys);
    // Settles applications a crash cut short: a profile that moved from the values noted took them.
    bool Recover(const ProfileMark& now);

private:
    JournalEntry* Find(const std::string& key);
    // Applied and stored entries are done; old days seen and old nights are no longer needed.
    void Prune();
    bool Save();

    std::filesystem::path file_;
    JournalFile data_;
};

}  // namespace paso::game
