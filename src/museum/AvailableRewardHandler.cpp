/*
 * Writes one reward's step goal, title, coupon count and expiry date into the labels of its card,
 * skipping any label that is not set.
 */
#include "museum/AvailableRewardHandler.h"

#include "museum/Reward.h"
#include "platform/ui/Text.h"

namespace paso::game {

void AvailableRewardHandler::SetData(const Reward& reward) {
    if (goalText) goalText->text = std::to_string(reward.totalSteps) + " PASOS";
    if (description) description->text = reward.title;
    if (availability) availability->text = std::to_string(reward.total) + " Cupones disponibles.";
    if (date) date->text = reward.expirationDate;
}

}  // namespace paso::game
