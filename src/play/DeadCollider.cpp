/*
 * Sorts what enters by the component found on it or its parents: a Player ends the level, an Enemy
 * is removed with its whole object. The Player is destroyed last, because the steps before it
 * still use it.
 */
#include "play/DeadCollider.h"

#include "platform/Engine.h"
#include "platform/physics/Collider2D.h"
#include "platform/physics/Rigidbody2D.h"
#include "platform/ui/Camera.h"
#include "play/CameraFollow.h"
#include "play/Enemy.h"
#include "play/LevelSettings.h"
#include "play/Player.h"

namespace paso::game {

void DeadCollider::Start() { playerDataController = engine().FindObjectOfType<PlayerDataController>(); }

void DeadCollider::OnTriggerEnter2D(Collider2D& other) {
    GameObject& body = other.gameObject();
    if (Player* player = body.GetComponentInParent<Player>()) {
        if (auto* level = engine().FindObjectOfType<LevelSettings>()) level->GameOver(true);
        if (playerDataController) playerDataController->SavePlayerData();
        if (player->rbd2D) player->rbd2D->SetGravityScale(0.0f);
        if (Camera* camera = Camera::Main(engine())) {
            if (auto* follow = camera->GetComponent<CameraFollow>()) follow->followingPlayer = false;
        }
        player->SetDeadStatus(true);
        // Only the Player component goes, not its object, so the body stays in the scene with its
        // gravity off.
        engine().Destroy(*player);
        return;
    }
    if (Enemy* enemy = body.GetComponentInParent<Enemy>()) engine().Destroy(enemy->gameObject());
}

}  // namespace paso::game
