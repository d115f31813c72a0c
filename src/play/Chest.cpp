#include "play/Chest.h"

#include "platform/Engine.h"
#include "platform/Wait.h"
#include "platform/physics/BoxCollider2D.h"
#include "platform/ui/Animator.h"
#include "play/LevelSettings.h"
#include "play/Player.h"

namespace paso::game {

void Chest::Start() {
    playerDataController = engine().FindObjectOfType<PlayerDataController>();
    levelSettings = engine().FindObjectOfType<LevelSettings>();
    anim = GetComponent<Animator>();
}

void Chest::OnTriggerEnter2D(Collider2D& other) {
    Player* player = other.gameObject().GetComponentInParent<Player>();
    auto* trigger = GetComponent<BoxCollider2D>();
    if (!player || !trigger || trigger->IsMarkedForDestroy()) return;
    engine().Destroy(*trigger);
    // The run is over: the avatar stops and cheers, so nothing more is spent behind the win window. Its
    // run winds down as quickly as its body comes to a stand, so its legs stop with it.
    player->StopMoving(kRunWindDown);
    player->Celebrate(2.0f);
    if (playerDataController) {
        playerDataController->UpdateMapCurrentLevel(playerDataController->GetMapCurrentLevel() + 1);
        playerDataController->UpdateMapGeneratedSections({});
        playerDataController->UpdateMedalConditionLevelsPlayed();
        playerDataController->SavePlayerData();
    }
    StartRoutine(Open());
}

Routine Chest::Open() {
    co_await WaitSeconds{0.3f};
    if (anim) anim->SetTrigger("Open");
    co_await WaitSeconds{1.3f};
    if (playerDataController) playerDataController->UpdateUserCoins(kReward);
    if (levelSettings) levelSettings->WinLevel();
}

}  // namespace paso::game
