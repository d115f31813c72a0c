#pragma once

#include <memory>
#include <string>

#include "PlayScene.h"
#include "bosses/Boss.h"
#include "bosses/BossController.h"
#include "platform/Wait.h"
#include "platform/physics/CircleCollider2D.h"
#include "platform/physics/Rigidbody2D.h"
#include "platform/ui/Animator.h"
#include "platform/ui/AnimatorController.h"
#include "play/LevelSettings.h"
#include "play/MoveTracker.h"
#include "scenes/AvatarBuilder.h"

namespace paso::game::test {

// An animator whose states are named after the boss triggers and bools, so a test reads which one
// the boss set from the state it is in.
inline std::shared_ptr<const AnimatorController> TriggerStates(std::vector<std::string> triggers) {
    AnimatorController c;
    AnimatorController::Layer layer;
    layer.name = "Base";
    AnimatorController::State idle;
    idle.name = "Idle";
    idle.loop = true;
    layer.states.push_back(idle);
    for (const char* flag : {"isMoving", "Ulti"})
        c.parameters.push_back({flag, AnimatorController::ParameterType::Bool, 0});
    for (const std::string& t : triggers) {
        c.parameters.push_back({t, AnimatorController::ParameterType::Trigger, 0});
        AnimatorController::State s;
        s.name = t;
        s.duration = 0.5f;
        layer.states.push_back(s);
        layer.transitions.push_back({"", t, {{t, AnimatorController::ConditionMode::If, 0}}, std::nullopt});
    }
    c.layers.push_back(std::move(layer));
    return std::make_shared<const AnimatorController>(std::move(c));
}

// The avatar on a long floor with the stage's tracker and level session, and a boss object (a
// trigger circle on the enemy layer with its Boss) that a case gives its controller.
struct BossScene : PlayScene {
    explicit BossScene(float energy = 3.5f) : PlayScene(energy) {
        GameObject& t = engine.CreateObject("MoveTracker");
        tracker = &t.AddComponent<MoveTracker>();
        tracker->platformSpeed = 4.4f;
        GameObject& level = engine.CreateObject("Level");
        settings = &level.AddComponent<LevelSettings>();
        win = &engine.CreateObject("WinWindow");
        gameOver = &engine.CreateObject("GameOverWindow");
        settings->winWindow = win;
        settings->gameOverWindow = gameOver;
        chat = &engine.CreateObject("WinChat");
        chat->SetActive(false);
        hud = &engine.CreateObject("BossHealth");
        root = &engine.CreateObject("Boss");
        root->SetLayer(AvatarBuilder::kEnemyLayer);
        root->transform().SetPosition({6.0f, LevelScreen::kGroundTop + 1.0f, 0.0f});
        auto& body = root->AddComponent<Rigidbody2D>();
        body.SetGravityScale(0.0f);
        auto& area = root->AddComponent<CircleCollider2D>();
        area.SetRadius(1.0f);
        area.SetIsTrigger(true);
        boss = &root->AddComponent<Boss>();
        boss->bossName = "Vivired";
        boss->health = 100.0f;
    }

    template <class T>
    T& AddController(std::vector<std::string> triggers) {
        T& c = root->AddComponent<T>();
        c.anim = &root->AddComponent<Animator>();
        c.anim->SetController(TriggerStates(std::move(triggers)));
        c.winChat = chat;
        c.hiddenObjectsOnWin = {hud};
        return c;
    }

    MoveTracker* tracker = nullptr;
    LevelSettings* settings = nullptr;
    GameObject* win = nullptr;
    GameObject* gameOver = nullptr;
    GameObject* chat = nullptr;
    GameObject* hud = nullptr;
    GameObject* root = nullptr;
    Boss* boss = nullptr;
};

}  // namespace paso::game::test
