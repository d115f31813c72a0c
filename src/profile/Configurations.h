/*
 * Sets the starting values of the settings; PASO_JSON_FIELDS names the fields that make up the
 * JSON record.
 */
#pragma once

#include "platform/JsonRecord.h"
#include "profile/PlayerDataController.h"

namespace paso::game {

// The player's settings.
struct PlayerDataController::Configurations {
    bool notifications = true;
    float musicVolume = 1.0f;
    float soundVolume = 1.0f;

    PASO_JSON_FIELDS(notifications, musicVolume, soundVolume)
};

}  // namespace paso::game
