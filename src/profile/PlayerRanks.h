#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <string>

#include "platform/Component.h"

namespace paso::game {

// The fixed table of avatar ranks, and which row is the avatar's current and next one.
class PlayerRanks : public paso::Component {
public:
    struct RankProperties {
        std::string rank;
        // Energy slots at this rank: the avatar's energy never exceeds it.
        std::int32_t slots = 0;
        // Experience that fills this rank.
        std::int64_t exp = 0;
    };

    PlayerRanks();

    // Experience that fills `level`, in single precision so every device gets the same numbers.
    static std::int64_t CalculateLevelExp(int level);

    // Rows for `index` and `index` + 1; a key outside the table leaves that row empty.
    void SetRankProperties(int index);
    // The texts are empty and the numbers 0 when there is no such row (past "S").
    std::string GetRank() const;
    std::string GetNextRank() const;
    std::int32_t GetEnergySlots() const;
    std::int64_t GetMaxExp() const;

    std::string Inspect() const override;

    // Keys 0 to 6, filled on construction and never changed.
    std::map<std::int32_t, RankProperties> ranks;
    std::optional<RankProperties> currentRank;
    std::optional<RankProperties> nextRank;
};

}  // namespace paso::game
