/*
 * Turns the band's running totals into separate entries and tracks each one until two independent
 * things have happened: the backend has answered for it and the profile has taken it. RecordPass
 * appends entries, Acknowledge and Refuse settle the sending side, and BeginApply and EndApply
 * bracket the profile side. Prune drops an entry only when both sides are done, in whichever order
 * they finish. All state lives in data_, which is written out whole on each save, so Load has to
 * run before the other calls. Recover settles entries whose application was begun but not ended.
 */
#include "band/ActivityJournal.h"

#include <algorithm>
#include <cstdio>
#include <random>
#include <system_error>
#include <utility>

#include "platform/Files.h"
#include "platform/Json.h"
#include "platform/Log.h"

namespace paso::game {

namespace {

// Nights paid are looked up for the last days only; older ones go.
constexpr std::size_t kNightsKept = 64;

// 128 random bits as hex: unique per upload, so the backend can recognise a repeat.
std::string NewUploadKey() {
    // Seeded once per process; the second device draw is shifted up so that both halves of the
    // 64-bit seed vary.
    static std::mt19937_64 random{std::random_device{}() ^
                                  (static_cast<std::uint64_t>(std::random_device{}()) << 32)};
    // Two numbers of 16 hex digits each plus the terminating null make 33 characters.
    char text[33];
    std::snprintf(text, sizeof text, "%016llx%016llx", static_cast<unsigned long long>(random()),
                  static_cast<unsigned long long>(random()));
    return text;
}

// What the band added since it was last seen: the difference, or the whole total after the band
// restarted counting (a total below the last one seen).
ActivityTotals Added(const ActivityTotals& now, const BandDaySeen* seen) {
    // With 5000 steps seen, a total of 5600 adds 600, while a total of 300 counts as a restart and
    // adds all 300. Steps alone decide this; distance and calories are clamped at zero so a
    // slightly lower value cannot yield a negative amount.
    if (!seen || now.steps < seen->totals.steps) return now;
    return ActivityTotals{now.steps - seen->totals.steps, std::max(0.0, now.distance - seen->totals.distance),
                          std::max(0.0, now.calories - seen->totals.calories)};
}

bool Empty(const ActivityTotals& t) { return t.steps == 0 && t.distance == 0.0 && t.calories == 0.0; }

}  // namespace

ActivityJournal::ActivityJournal(std::filesystem::path file) : file_(std::move(file)) {}

void ActivityJournal::Load() {
    // Cleared first, so every early exit leaves an empty journal rather than the previous
    // contents.
    data_ = JournalFile{};
    const std::optional<std::string> text = Files::ReadAll(file_);
    if (!text) return;
    JournalFile read;
    const JsonReadResult result = Json::Read(*text, read);
    // A warning counts as failure too: data_ is replaced only by a file that was read completely,
    // never by a partly filled one.
    if (result.ok && result.warnings.empty()) {
        data_ = std::move(read);
        return;
    }
    Log::Error("activity journal " + file_.string() + " is unreadable (" +
               (result.ok ? "wrong type at " + result.warnings.front() : result.error) + "); moved aside");
    // The error_code overload keeps a failed rename from throwing out of Load.
    std::error_code ec;
    std::filesystem::rename(file_, file_.string() + kInvalidSuffix, ec);
}

bool ActivityJournal::RecordPass(const BandReading& reading) {
    // Kept so that a failed save can undo the totals seen and the new entries together. If only
    // the totals stayed advanced, the next pass would find no difference and the activity would be
    // lost.
    JournalFile before = data_;
    const auto seenOf = [&](const std::string& day) -> BandDaySeen* {
        for (BandDaySeen& s : data_.seen) {
            if (s.account == reading.account && s.band == reading.band && s.day == day) return &s;
        }
        return nullptr;
    };
    const auto record = [&](const std::string& day, const ActivityTotals& totals, bool withNight) {
        // This points into data_.seen, so it must not be used after the push_back below, which may
        // move the elements.
        BandDaySeen* seen = seenOf(day);
        const ActivityTotals added = Added(totals, seen);
        if (!seen) {
            data_.seen.push_back(BandDaySeen{reading.account, reading.band, day, totals});
        } else if (totals.steps < seen->totals.steps) {
            seen->totals = totals;
        } else {
            // Distance and calories only grow within one count, whatever rounding the band applies.
            seen->totals.steps = totals.steps;
            // If the band reports distance 3.21 and then 3.20 with more steps, 3.21 stays the
            // mark; a later 3.25 then adds 0.04, not 0.05.
            seen->totals.distance = std::max(seen->totals.distance, totals.distance);
            seen->totals.calories = std::max(seen->totals.calories, totals.calories);
        }
        // The totals seen have been updated by now even when no entry is made.
        if (Empty(added) && !withNight) return;
        JournalEntry entry;
        entry.key = NewUploadKey();
        entry.account = reading.account;
        entry.day = day;
        entry.totals = added;
        if (withNight) {
            entry.night = true;
            entry.sleepData = *reading.night;
        }
        data_.entries.push_back(std::move(entry));
    };
    // Yesterday is recorded before today so that entries keep their oldest-first order.
    if (reading.yesterdayTotals) record(reading.yesterday, *reading.yesterdayTotals, false);
    // Last night goes up with today's first entry until its reward has been paid.
    const bool nightDue =
        reading.night && !NightPaid(reading.account, reading.today) &&
        std::none_of(data_.entries.begin(), data_.entries.end(), [&](const JournalEntry& e) {
            // An entry still in the journal blocks a second one for the same night, whether it has
            // been sent or not. Once it has been applied and pruned, NightPaid takes over that
            // role.
            return e.account == reading.account && e.day == reading.today && e.night;
        });
    if (reading.todayTotals) {
        record(reading.today, *reading.todayTotals, nightDue);
    } else if (nightDue) {
        record(reading.today, ActivityTotals{}, true);
    }
    // Days before yesterday are never read again.
    std::erase_if(data_.seen, [&](const BandDaySeen& s) {
        // Days are written YYYY-MM-DD, so comparing them as text orders them by date. Records of
        // other accounts and bands stay untouched.
        return s.account == reading.account && s.band == reading.band && s.day < reading.yesterday;
    });
    if (!Save()) {
        data_ = std::move(before);
        return false;
    }
    return true;
}

// Returns copies, so a caller can hold the list while entries are marked or pruned.
std::vector<JournalEntry> ActivityJournal::Unsent(const std::string& account) const {
    std::vector<JournalEntry> out;
    for (const JournalEntry& e : data_.entries) {
        if (e.account == account && !e.acknowledged) out.push_back(e);
    }
    return out;
}

std::vector<JournalEntry> ActivityJournal::Unapplied(const std::string& account) const {
    std::vector<JournalEntry> out;
    for (const JournalEntry& e : data_.entries) {
        if (e.account == account && !e.applied) out.push_back(e);
    }
    return out;
}

bool ActivityJournal::HasUnsent() const {
    return std::any_of(data_.entries.begin(), data_.entries.end(),
                       [](const JournalEntry& e) { return !e.acknowledged; });
}

bool ActivityJournal::NightPaid(const std::string& account, const std::string& day) const {
    return std::any_of(data_.nights.begin(), data_.nights.end(),
                       [&](const PaidNight& n) { return n.account == account && n.day == day; });
}

// The pointer stays good only until entries are added or erased; Prune may do the latter.
JournalEntry* ActivityJournal::Find(const std::string& key) {
    for (JournalEntry& e : data_.entries) {
        if (e.key == key) return &e;
    }
    return nullptr;
}

bool ActivityJournal::Acknowledge(const std::string& key) {
    JournalEntry* entry = Find(key);
    // An unknown key counts as success: the entry may already have been pruned, and there is
    // nothing to write.
    if (!entry) return true;
    entry->acknowledged = true;
    Prune();
    return Save();
}

bool ActivityJournal::Refuse(const std::string& key) {
    // The day is looked up before acknowledging, which may erase the entry. A refused entry is
    // marked like a stored one: it is no longer sent, but its totals stay available to the
    // profile.
    Log::Error("the backend refused the upload of " + (Find(key) ? Find(key)->day : key) +
               " for good; it is dropped");
    return Acknowledge(key);
}

bool ActivityJournal::BeginApply(const std::vector<std::string>& keys, const ProfileMark& before) {
    for (const std::string& key : keys) {
        JournalEntry* entry = Find(key);
        // Skipping applied entries keeps totals the profile already holds from being taken again
        // while their upload is still waiting.
        if (!entry || entry->applied) continue;
        entry->applying = true;
        entry->before = before;
        // Only the first night of a day pays, also among the entries of one application.
        entry->paysNight = false;
        if (entry->night && !NightPaid(entry->account, entry->day)) {
            // With two night entries A and B for one day, A finds no other payer and is marked; B
            // then finds A marked and stays unpaid.
            const bool earlier = std::any_of(keys.begin(), keys.end(), [&](const std::string& k) {
                const JournalEntry* other = Find(k);
                return other && other != entry && other->paysNight && other->account == entry->account &&
                       other->day == entry->day;
            });
            entry->paysNight = !earlier;
        }
    }
    return Save();
}

bool ActivityJournal::EndApply(const std::vector<std::string>& keys) {
    for (const std::string& key : keys) {
        JournalEntry* entry = Find(key);
        // Only entries that BeginApply marked are closed, so a stray or repeated key changes
        // nothing.
        if (!entry || !entry->applying) continue;
        entry->applying = false;
        entry->applied = true;
        if (entry->paysNight && !NightPaid(entry->account, entry->day)) {
            data_.nights.push_back(PaidNight{entry->account, entry->day});
        }
    }
    Prune();
    return Save();
}

bool ActivityJournal::Recover(const ProfileMark& now) {
    std::vector<std::string> saved;
    bool changed = false;
    for (JournalEntry& e : data_.entries) {
        if (!e.applying) continue;
        // Suppose 12000 medal steps were noted. If the profile still shows 12000 and the other
        // values match too, the mark is cleared and the entry can be applied again; if it shows
        // 12600, the application was saved.
        if (e.before == now) {
            e.applying = false;
            changed = true;
        } else {
            // Keys are collected instead of ending each application here, because EndApply prunes
            // the very vector being walked.
            saved.push_back(e.key);
        }
    }
    // EndApply saves the whole journal, which includes marks cleared in the loop above.
    if (!saved.empty()) return EndApply(saved);
    return !changed || Save();
}

void ActivityJournal::Prune() {
    std::erase_if(data_.entries, [](const JournalEntry& e) { return e.acknowledged && e.applied; });
    if (data_.nights.size() > kNightsKept) {
        // Newest days come first, so the resize cuts off the oldest.
        std::sort(data_.nights.begin(), data_.nights.end(),
                  [](const PaidNight& a, const PaidNight& b) { return a.day > b.day; });
        data_.nights.resize(kNightsKept);
    }
}

// The account's e-mail and band address are in it: for the game's user only, like the profile.
bool ActivityJournal::Save() { return Files::WriteAtomic(file_, Json::Write(data_), FileMode::OwnerOnly); }

}  // namespace paso::game
