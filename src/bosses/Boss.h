#pragma once

#include <string>

#include "platform/Ref.h"
#include "platform/Template.h"
#include "platform/Vector3.h"
#include "play/BossTarget.h"
#include "profile/PlayerDataController.h"

namespace paso {
class Image;
class Text;
}  // namespace paso

namespace paso::game {

// A boss's health and its bar: the authored health grows with the map's difficulty up to a cap, the
// bar and the number under it ease towards the health left, and every hit shows an effect.
class Boss : public BossTarget {
public:
    // The health below which a boss counts as beaten.
    static constexpr float kDefeatedHealth = 0.1f;
    // How many difficulty steps (maps completed) add one healthBase.
    static constexpr int kDifficultyStep = 3;
    static constexpr float kMaxHealthBases = 8.0f;

    Ref<Text> textName;
    Ref<Image> fillBar;
    std::string bossName;
    // As authored until start-up, then the boss's maximum health.
    float health = 100.0f;
    // Per second.
    float easing = 4.0f;
    float healthBase = 25.0f;
    Template hitParticle;
    Ref<GameObject> partcilePos;  // spelled so on purpose (docs/architecture.md, glossary)
    Vector3 sceneScale{1.0f, 1.0f, 1.0f};
    float healthBarFill = 1.0f;
    float healthBarSmooth = 1.0f;
    float currentHealth = 0.0f;
    float smoothHealth = 0.0f;
    Ref<PlayerDataController> playerData;

    void TakeDamage(float damage) override;
    bool CanBeHurt() const override { return currentHealth > kDefeatedHealth; }
    float GetHealth() const { return currentHealth; }
    // The authored health after the difficulty's steps, never above the cap.
    static float HealthFor(float authored, float healthBase, int difficulty);
    // The caption: the name in bold capitals, then the shown and the maximum health as whole numbers.
    static std::string Caption(const std::string& bossName, float shown, float maximum);

    std::string Inspect() const override;

protected:
    void Awake() override;
    void Start() override;
    void Update() override;

private:
    void RefreshCaption();
};

}  // namespace paso::game
