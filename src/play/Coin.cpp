#include "play/Coin.h"

#include "platform/Engine.h"
#include "platform/Random.h"
#include "platform/SettingsStore.h"
#include "platform/physics/Collider2D.h"
#include "platform/ui/Animator.h"
#include "platform/ui/AudioSystem.h"
#include "platform/ui/Camera.h"
#include "play/Player.h"
#include "shell/MusicControl.h"

namespace paso::game {

namespace {

// A coin this far outside the camera's view holds its spin; it turns again before it comes into view.
constexpr float kViewMargin = 2.0f;

}  // namespace

void Coin::Awake() {
    if (!anim) anim = GetComponent<Animator>();
    // Coins side by side do not spin in step.
    if (anim) anim->SetFloat("SpinSpeed", Random::Range(1.0f, 1.15f));
}

void Coin::Start() { view_ = Camera::Main(engine()); }

void Coin::Update() {
    const Camera* view = view_.Get();
    Animator* spin = anim.Get();
    if (!view || !spin) return;
    const bool seen = view->InView(transform().position().xy(), kViewMargin);
    if (seen != spin->enabled()) spin->SetEnabled(seen);
}

void Coin::OnTriggerEnter2D(Collider2D& other) {
    Player* player = other.gameObject().GetComponentInParent<Player>();
    // Two colliders of the avatar can enter in one step: the coin counts once.
    if (!player || gameObject().IsMarkedForDestroy()) return;
    if (auto* audio = engine().GetSystem<AudioSystem>(); audio && !coinSound.empty()) {
        const Camera* camera = Camera::Main(engine());
        audio->PlayClipAtPoint(coinSound, camera ? camera->transform().position() : transform().position(),
                               SettingsStore::GetFloat(MusicControl::kSoundVol, 1.0f) * kVolume, kPitch);
    }
    player->AddCoin();
    engine().Destroy(gameObject());
}

}  // namespace paso::game
