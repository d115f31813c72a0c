#pragma once

#include <memory>

#include "platform/Template.h"
#include "platform/Vector2.h"
#include "platform/Vector3.h"
#include "play/EnemyType.h"

namespace paso {
class Engine;
class Transform;
struct AnimatorController;
}  // namespace paso

namespace paso::game {

class Enemy;

// The level's enemies as authored: the body, the parts drawn for each kind, the animation graph the
// enemy's parameters drive (walk, attack, dead), the shots and the death effect. A shooter carries
// what it shoots in sight (the zombie a slime ball, the others a cannon) and shows a red "!" while it
// aims, so a child tells at a glance who shoots. Values and their reasons are in docs/tuning.md.
class EnemyBuilder {
public:
    // What a level section may set per enemy; Defaults() gives each kind's values.
    struct Tuning {
        bool shoots = false;
        float speed = 0.0f;
        float walkRange = 0.0f;
        float visionDistance = 0.0f;
        float aimDistance = 0.0f;
        // Bounds of the pause between two shots, seconds.
        float fireMin = 0.0f;
        float fireMax = 0.0f;
        float attackForce = 0.0f;
        float attackEnergyGained = 0.0f;
        float stuntTime = 0.0f;
        Vector2 launchPower;
    };

    // Enemies are drawn this much larger than their drawings at 100 px a unit, so a child reads their
    // faces and what they carry from across the view.
    static constexpr float kArtScale = 1.4f;
    static constexpr float kPixelsPerUnit = 100.0f / kArtScale;

    static Tuning Defaults(EnemyType kind, bool shoots = false);
    // The enemy's template, for whatever places or summons enemies (level sections, bosses).
    static Template Of(EnemyType kind, const Tuning& tuning);
    static Enemy& Create(Engine& engine, EnemyType kind, Vector3 at, const Tuning& tuning);
    static Enemy& Create(Engine& engine, EnemyType kind, Vector3 at) {
        return Create(engine, kind, at, Defaults(kind));
    }
    // Under a parent (a level section's root), at a point of the parent's space.
    static Enemy& Create(Engine& engine, Transform& parent, EnemyType kind, Vector3 localAt,
                         const Tuning& tuning);
    // The shot of a shooting enemy of this kind, and the puff left where an enemy dies.
    static Template Shot(EnemyType kind, const Tuning& tuning);
    static Template DeathEffect();
    static std::shared_ptr<const AnimatorController> Animation(EnemyType kind);
    // Half the height of the kind's body: its centre stands this far above the ground.
    static float HalfHeight(EnemyType kind);
};

}  // namespace paso::game
