/*
 * Gives a boss its health at start-up and eases what the player sees towards it. Start raises the
 * authored health by map difficulty and sets the running values from it; TakeDamage lowers only
 * currentHealth. Update then moves the bar and the caption after it, frame by frame.
 */
#include "bosses/Boss.h"

#include <algorithm>

#include "platform/Engine.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"

namespace paso::game {

// Only whole steps count: authored 100 with base 25 at difficulty 7 gives 7 / 3 = 2 steps, so 150.
// The cap is 8 * 25 = 200, reached from difficulty 12.
float Boss::HealthFor(float authored, float healthBase, int difficulty) {
    const int steps = std::max(difficulty, 0) / kDifficultyStep;
    return std::min(authored + healthBase * static_cast<float>(steps), healthBase * kMaxHealthBases);
}

std::string Boss::Caption(const std::string& bossName, float shown, float maximum) {
    // Truncated toward zero: a bar easing down from 100 to 99.9 already reads 99.
    return "<b><uppercase>" + bossName + "</uppercase></b>   " + std::to_string(static_cast<int>(shown)) +
           " / " + std::to_string(static_cast<int>(maximum));
}

void Boss::Awake() {
    playerData = engine().FindObjectOfType<PlayerDataController>();
    sceneScale = transform().localScale();
    transform().SetLocalScale({1.0f, 1.0f, 1.0f});
}

void Boss::Start() {
    const int difficulty = playerData ? playerData->GetMapDifficulty() : 0;
    // Overwrites the authored value, so a second run would add the steps again.
    health = HealthFor(health, healthBase, difficulty);
    transform().SetLocalScale(sceneScale);
    currentHealth = health;
    smoothHealth = health;
    RefreshCaption();
}

void Boss::Update() {
    healthBarFill = health > 0.0f ? currentHealth / health : 0.0f;
    // With easing 4, a frame of 0.05 seconds closes a fifth of the gap.
    healthBarSmooth += (healthBarFill - healthBarSmooth) * time().deltaTime() * easing;
    if (fillBar) fillBar->SetFillAmount(healthBarSmooth);
    RefreshCaption();
}

void Boss::RefreshCaption() {
    smoothHealth += (currentHealth - smoothHealth) * time().deltaTime() * easing;
    if (textName) textName->text = Caption(bossName, smoothHealth, health);
}

void Boss::TakeDamage(float damage) {
    currentHealth = std::max(0.0f, currentHealth - damage);
    if (hitParticle && partcilePos) engine().Instantiate(hitParticle, partcilePos->transform());
}

std::string Boss::Inspect() const {
    return "{\"health\":" + std::to_string(health) + ",\"currentHealth\":" + std::to_string(currentHealth) +
           ",\"smoothHealth\":" + std::to_string(smoothHealth) +
           ",\"healthBarSmooth\":" + std::to_string(healthBarSmooth) + "}";
}

}  // namespace paso::game
