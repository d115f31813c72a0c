/*
 * Defines the records that the JSON read and write tests share, with defaults those tests spell
 * out in their expected text. Each record lists its fields for the JSON code and compares member
 * by member.
 */
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/DateTime.h"
#include "platform/JsonRecord.h"

// Small records shaped like the game's profile: nested records, lists of records and scalars.
namespace paso::test {

// Stored in JSON as its number, so Sleepy is 7; the gap after 1 shows that values need not be
// consecutive.
enum class Mood : std::int32_t { Calm = 0, Happy = 1, Sleepy = 7 };

struct Item {
    std::int32_t itemID = 0;
    std::int32_t quantity = 0;
    PASO_JSON_FIELDS(itemID, quantity)

    friend bool operator==(const Item&, const Item&) = default;
};

struct Avatar {
    std::string nickName = "Avatar";
    std::int32_t rank = 1;
    float currentEnergy = 4.0f;
    PASO_JSON_FIELDS(nickName, rank, currentEnergy)

    friend bool operator==(const Avatar&, const Avatar&) = default;
};

struct Profile {
    std::string name;
    std::int32_t coins = 100;
    std::int64_t steps = 0;
    double sleepRating = 0.0;
    bool notifications = true;
    Mood mood = Mood::Calm;
    // Listed below like the others, yet neither written nor read as JSON; it still counts in
    // operator==.
    DateTime lastSeen;
    Avatar avatar;
    std::vector<Item> inventory;
    std::vector<std::string> rewards;
    std::vector<std::int32_t> medals;
    // This order sets the order of keys in written text and of warnings from a read.
    PASO_JSON_FIELDS(name, coins, steps, sleepRating, notifications, mood, lastSeen, avatar, inventory,
                     rewards, medals)

    friend bool operator==(const Profile&, const Profile&) = default;
};

}  // namespace paso::test
