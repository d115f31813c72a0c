/*
 * On waking, the object gets its speed, its lifetime and a one-off sound; after that the trigger
 * callback does the work, and it leaves the object alive so that one shot can strike several
 * targets.
 */
#include "play/SpecialAttack.h"

#include "platform/Engine.h"
#include "platform/SettingsStore.h"
#include "platform/physics/Collider2D.h"
#include "platform/physics/Rigidbody2D.h"
#include "platform/ui/AudioSystem.h"
#include "platform/ui/Camera.h"
#include "play/BossTarget.h"
#include "play/Enemy.h"
#include "shell/MusicControl.h"

namespace paso::game {

void SpecialAttack::Awake() {
    if (auto* body = GetComponent<Rigidbody2D>()) body->SetVelocity({kSpeed, 0.0f});
    engine().Destroy(gameObject(), 3.0f);
    auto* audio = engine().GetSystem<AudioSystem>();
    if (!audio || sound.empty()) return;
    const Camera* camera = Camera::Main(engine());
    // The clip plays at the main camera, or at the object itself when there is none.
    audio->PlayClipAtPoint(sound, camera ? camera->transform().position() : transform().position(),
                           SettingsStore::GetFloat(MusicControl::kSoundVol, 1.0f));
}

void SpecialAttack::OnTriggerEnter2D(Collider2D& other) {
    // Enemy is tried first, so a target under both types takes only this hit.
    if (Enemy* enemy = other.gameObject().GetComponentInParent<Enemy>()) {
        enemy->Hit();
    } else if (BossTarget* boss = other.gameObject().GetComponentInParent<BossTarget>()) {
        boss->TakeDamage(BossTarget::kSpecialDamage);
    }
}

}  // namespace paso::game
