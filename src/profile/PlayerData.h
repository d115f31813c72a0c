#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/JsonRecord.h"
#include "profile/Avatar.h"
#include "profile/Configurations.h"
#include "profile/Equipment.h"
#include "profile/HairStyles.h"
#include "profile/Inventory.h"
#include "profile/MapSettings.h"
#include "profile/MedalConditions.h"
#include "profile/PlayerDataController.h"

namespace paso::game {

// The player's profile. Declaration order is the key order of "PlayerData.json", of the backend's
// account reply and of the profile upload.
struct PlayerDataController::PlayerData {
    std::string name;
    std::string lastname;
    // As the backend stores it.
    std::string gender;
    std::int32_t age = 0;
    // Empty until sign-up.
    std::string email;
    std::string wristBandMac;
    std::int32_t currentLevel = 0;
    // Experience gathered inside the current rank.
    std::int32_t totalExp = 0;
    std::string team;
    std::int32_t coins = 100;
    std::int32_t gems = 0;
    // Onboarding steps done: sign-up, character creation, first wristband link.
    std::int32_t accountStatus = 0;
    Avatar avatar;
    MedalConditions medalConditions;
    std::vector<HairStyles> hairStyles;
    std::vector<Equipment> equipment;
    std::vector<Inventory> inventory;
    MapSettings map;
    // Ids of claimed step-reward coupons.
    std::vector<std::string> rewards;
    // Ids of claimed medals.
    std::vector<std::int32_t> medals;
    Configurations config;

    PASO_JSON_FIELDS(name, lastname, gender, age, email, wristBandMac, currentLevel, totalExp, team, coins,
                     gems, accountStatus, avatar, medalConditions, hairStyles, equipment, inventory, map,
                     rewards, medals, config)
};

}  // namespace paso::game
