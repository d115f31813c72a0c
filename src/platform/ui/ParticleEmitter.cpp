/*
 * Runs particles through a reused pool of child objects: Emit takes a dead slot, gives it random
 * starting values and switches its object on, Update ages and moves the living ones, and Show
 * writes their state to the transform and sprite. Enabling clears the emission debt before the
 * burst. A particle's end frees its slot for a later Emit.
 */
#include "platform/ui/ParticleEmitter.h"

#include <algorithm>

#include "platform/Engine.h"
#include "platform/Random.h"
#include "platform/ui/SpriteRenderer.h"

namespace paso {

void ParticleEmitter::MakePool() {
    // Made on first use rather than on waking: an emitter added outside a scene wakes before its
    // fields are set.
    pool_.resize(static_cast<std::size_t>(std::max(maxParticles, 0)));
    for (std::size_t i = 0; i < pool_.size(); ++i) {
        GameObject& o = engine().CreateObject("Particle" + std::to_string(i), &transform());
        pool_[i].renderer = &o.AddComponent<SpriteRenderer>();
        o.SetActive(false);
        pool_[i].object = &o;
    }
}

void ParticleEmitter::OnEnable() {
    due_ = 0.0f;
    for (int i = 0; i < burst; ++i) Emit();
}

void ParticleEmitter::Emit() {
    if (pool_.empty()) MakePool();
    // With the pool full of living particles the new one is dropped, so maxParticles also caps a
    // burst: a burst of 30 with 24 slots shows at most 24.
    auto it = std::find_if(pool_.begin(), pool_.end(), [](const Particle& p) { return !p.alive; });
    if (it == pool_.end()) return;
    const Vector3 at = transform().position();
    it->position = {at.x + Random::Range(-spread.x, spread.x), at.y + Random::Range(-spread.y, spread.y),
                    at.z};
    it->velocity = {Random::Range(velocityMin.x, velocityMax.x), Random::Range(velocityMin.y, velocityMax.y)};
    it->age = 0.0f;
    it->rotation = 0.0f;
    it->spin = Random::Range(-spin, spin);
    it->alive = true;
    SpriteRenderer* renderer = it->renderer;
    renderer->sprite = sprite;
    renderer->sortingOrder = sortingOrder;
    renderer->color = color;
    it->object->SetActive(true);
    Show(*it, transform().lossyScale());
}

void ParticleEmitter::Update() {
    const float dt = time().deltaTime();
    if (rate > 0.0f) {
        // Fractions carry over between frames: a rate of 10 with a dt of 0.25 adds 2.5, emits
        // twice and leaves 0.5 owed.
        due_ += rate * dt;
        while (due_ >= 1.0f) {
            due_ -= 1.0f;
            Emit();
        }
    }
    const Vector3 parentScale = transform().lossyScale();
    for (Particle& p : pool_) {
        if (!p.alive) continue;
        p.age += dt;
        if (p.age >= lifetime) {
            p.alive = false;
            p.object->SetActive(false);
            continue;
        }
        // Velocity changes before the position uses it, so gravity acts within the same step.
        p.velocity = p.velocity + gravity * dt;
        p.position = p.position + Vector3{p.velocity.x * dt, p.velocity.y * dt, 0.0f};
        p.rotation += p.spin * dt;
        Show(p, parentScale);
    }
}

void ParticleEmitter::Show(Particle& p, Vector3 parentScale) {
    // At half its life a particle going from size 1 to 0.4 is drawn at 0.7 and half the emitter's
    // alpha; a lifetime of zero or less counts as finished, which avoids a division by zero.
    const float t = lifetime > 0.0f ? p.age / lifetime : 1.0f;
    const float size = startSize + (endSize - startSize) * t;
    Transform& tr = p.object->transform();
    tr.SetPosition(p.position);
    // The pool hangs under the emitter: undo its scale so a mirrored avatar does not mirror its dust.
    tr.SetLocalScale({size / (parentScale.x != 0.0f ? parentScale.x : 1.0f),
                      size / (parentScale.y != 0.0f ? parentScale.y : 1.0f), 1.0f});
    tr.SetRotation(p.rotation);
    p.renderer->color.a = color.a * (1.0f - t);
}

int ParticleEmitter::aliveCount() const {
    return static_cast<int>(
        std::count_if(pool_.begin(), pool_.end(), [](const Particle& p) { return p.alive; }));
}

std::string ParticleEmitter::Inspect() const { return "{\"alive\":" + std::to_string(aliveCount()) + "}"; }

}  // namespace paso
