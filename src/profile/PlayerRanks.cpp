/*
 * Builds the rank table once and answers questions about one selected rank. SetRankProperties
 * copies two rows out of the table, and the getters and Inspect read only those copies, so they
 * report empty texts and zeros until it has been called. It must be called again when the avatar's
 * rank changes.
 */
#include "profile/PlayerRanks.h"

#include <cmath>

#include "platform/JsonWriter.h"

namespace paso::game {

namespace {

constexpr int kRowCount = 7;
constexpr const char* kLetters[kRowCount] = {"F", "E", "D", "C", "B", "A", "S"};

std::optional<PlayerRanks::RankProperties> Row(
    const std::map<std::int32_t, PlayerRanks::RankProperties>& ranks, int key) {
    // Uses find because operator[] would insert a blank row for an unknown key.
    auto it = ranks.find(key);
    if (it == ranks.end()) return std::nullopt;
    return it->second;
}

}  // namespace

PlayerRanks::PlayerRanks() {
    // The rows are generated rather than typed in so slots and thresholds cannot drift from the rule.
    for (int key = 0; key < kRowCount; ++key) {
        // Key 0 becomes "F" with 3 slots and level 1's threshold; key 6 becomes "S" with 9 slots.
        ranks[key] = RankProperties{kLetters[key], key + 3, CalculateLevelExp(key + 1)};
    }
}

std::int64_t PlayerRanks::CalculateLevelExp(int level) {
    const float x = static_cast<float>(level);
    const float base = x * 0.2f + x;
    const float exponent = x * 0.15f + 1.5f;
    // For level 1, 1.2 to the power 1.65 is about 1.351; times 768 that is 1037.55, cut to 1037.
    const float value = std::pow(base, exponent) * 768.0f;
    return static_cast<std::int64_t>(value);
}

void PlayerRanks::SetRankProperties(int index) {
    currentRank = Row(ranks, index);
    // The check keeps index + 1 from overflowing; key 6 passes it but finds no row 7.
    nextRank = index < kRowCount ? Row(ranks, index + 1) : std::nullopt;
}

std::string PlayerRanks::GetRank() const { return currentRank ? currentRank->rank : std::string(); }

std::string PlayerRanks::GetNextRank() const { return nextRank ? nextRank->rank : std::string(); }

std::int32_t PlayerRanks::GetEnergySlots() const { return currentRank ? currentRank->slots : 0; }

std::int64_t PlayerRanks::GetMaxExp() const { return currentRank ? currentRank->exp : 0; }

std::string PlayerRanks::Inspect() const {
    paso::JsonWriter writer;
    writer.BeginObject();
    writer.Key("rank");
    writer.String(GetRank());
    writer.Key("nextRank");
    writer.String(GetNextRank());
    writer.Key("slots");
    writer.Int(GetEnergySlots());
    writer.Key("maxExp");
    writer.Int(GetMaxExp());
    writer.EndObject();
    return writer.Take();
}

}  // namespace paso::game
