/*
 * Shifts left by speed times frame time; a negative speed moves right.
 */
#include "play/MoveTracker.h"

#include "platform/GameObject.h"
#include "platform/Time.h"

namespace paso::game {

void MoveTracker::Update() { transform().Translate({-platformSpeed * time().deltaTime(), 0.0f, 0.0f}); }

}  // namespace paso::game
