#pragma once

#include <string>
#include <vector>

#include "platform/Component.h"
#include "platform/Vector2.h"
#include "platform/Vector3.h"
#include "platform/ui/Color.h"
#include "platform/ui/Sprite.h"

namespace paso {

class GameObject;
class SpriteRenderer;

// Small sprites thrown out of a point while the emitter's object is active (running dust, sweat
// drops), plus an optional burst each time it becomes active (hit effects). Particles live in the
// world: they stay where they were thrown when the emitter moves on. Their sprites are a fixed pool of
// child objects made at the first emission, so emitting allocates nothing after that.
class ParticleEmitter : public Component {
public:
    Sprite sprite;
    int sortingOrder = 0;
    Color color = Color::White();
    // Particles per second while active, and how many come at once when it becomes active.
    float rate = 10.0f;
    int burst = 0;
    int maxParticles = 24;
    float lifetime = 0.6f;
    // Each particle's starting velocity is picked between the two corners, in world units per second.
    Vector2 velocityMin{-0.5f, 0.5f};
    Vector2 velocityMax{0.5f, 1.5f};
    Vector2 gravity{0.0f, 0.0f};
    // Starting offset from the emitter, picked in [-spread, spread] on each axis.
    Vector2 spread{0.1f, 0.1f};
    float startSize = 1.0f;
    float endSize = 0.4f;
    // Degrees per second, picked in [-spin, spin].
    float spin = 0.0f;

    int aliveCount() const;
    std::string Inspect() const override;

protected:
    void OnEnable() override;
    void Update() override;

private:
    struct Particle {
        GameObject* object = nullptr;
        SpriteRenderer* renderer = nullptr;
        Vector3 position;
        Vector2 velocity;
        float age = 0.0f;
        float rotation = 0.0f;
        float spin = 0.0f;
        bool alive = false;
    };
    void MakePool();
    void Emit();
    // `parentScale`: the emitter's scale in the world, which the particles' own scale undoes.
    void Show(Particle& p, Vector3 parentScale);

    std::vector<Particle> pool_;
    float due_ = 0.0f;
};

}  // namespace paso
